/*
 * Reads report layouts from JSON, given as bytes or as a shipped file in the "berichte" folder,
 * into BerichtLayout. It checks values as it reads and throws BerichtLayoutFehler, with a
 * location, for unknown choices, bad colours, an unsupported paper format, a group section without
 * a column, a field without a source or a duplicate section. Fonts, colours and choices fall back
 * to defaults when their keys are absent, and element fonts inherit from the layout's base font.
 * Name lookups ignore case. Setters throw when a section or element is missing, while findeBereich
 * returns null.
 */
#include "BerichtLayout.h"

#include "core/Ressourcenorte.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>

namespace korvella::platform {
namespace {

// Empty for a name that is no plain file name: the layouts now also lie on disk, and a name from
// the command line must not reach a file outside their folder.
QString pfadVon(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'.') || name.contains(u'/') || name.contains(u'\\'))
        return {};
    // "Mitglieder" resolves to Mitglieder.json in the shipped "berichte" folder; whether that file
    // exists is left to the caller.
    return QDir(core::MitgelieferterOrdner(QStringLiteral("berichte"))).filePath(name + QStringLiteral(".json"));
}

BerichtSchrift schriftLesen(const QJsonValue& wert, const BerichtSchrift& vorgabe)
{
    // Starts from the default and overrides only the keys present. A missing or non-object value
    // returns the default unchanged, and a partial font changes just the attributes it names.
    BerichtSchrift s = vorgabe;
    const QJsonObject o = wert.toObject();
    s.familie = o.value(QLatin1String("familie")).toString(s.familie);
    s.groesse = o.value(QLatin1String("groesse")).toDouble(s.groesse);
    s.fett = o.value(QLatin1String("fett")).toBool(s.fett);
    s.kursiv = o.value(QLatin1String("kursiv")).toBool(s.kursiv);
    s.unterstrichen = o.value(QLatin1String("unterstrichen")).toBool(s.unterstrichen);
    return s;
}

QColor farbeLesen(const QJsonValue& wert, const QColor& vorgabe, const QString& wo)
{
    // Only an absent key falls back to the default. A key that is present but empty, null or not a
    // colour fails QColor parsing and throws with the location.
    if (wert.isUndefined())
        return vorgabe;
    const QColor c = QColor::fromString(wert.toString());
    if (!c.isValid())
        throw BerichtLayoutFehler(QStringLiteral("Ungültige Farbe %1 in %2").arg(wert.toString(), wo));
    return c;
}

template <typename T>
T auswahl(
    const QJsonValue& wert, std::initializer_list<std::pair<const char*, T>> moeglich, T vorgabe, const QString& wo)
{
    // Names must match exactly, case included. An absent key gives the default, and an unknown or
    // non-string value throws, naming the location.
    if (wert.isUndefined())
        return vorgabe;
    const QString text = wert.toString();
    for (const auto& [name, w] : moeglich) {
        if (text == QLatin1String(name))
            return w;
    }
    throw BerichtLayoutFehler(QStringLiteral("Unbekannter Wert \"%1\" in %2").arg(text, wo));
}

BerichtElement elementLesen(const QJsonObject& o, const BerichtSchrift& vorgabe, const QString& bereich)
{
    using A = BerichtElement::Art;
    BerichtElement e;
    // Errors are located as "section/element", e.g. "Detail/Betrag".
    const QString wo = bereich + u'/' + o.value(QLatin1String("name")).toString();
    e.art = auswahl<A>(o.value(QLatin1String("typ")),
        {{"text", A::Text}, {"feld", A::Feld}, {"linie", A::Linie}, {"rechteck", A::Rechteck}}, A::Text, wo);
    e.name = o.value(QLatin1String("name")).toString();
    // Missing coordinates and sizes read as 0.
    e.x = o.value(QLatin1String("x")).toDouble();
    e.y = o.value(QLatin1String("y")).toDouble();
    e.breite = o.value(QLatin1String("b")).toDouble();
    e.hoehe = o.value(QLatin1String("h")).toDouble();
    e.sichtbar = o.value(QLatin1String("sichtbar")).toBool(true);
    e.text = o.value(QLatin1String("text")).toString();
    e.quelle = o.value(QLatin1String("quelle")).toString();
    e.vorlage = o.value(QLatin1String("vorlage")).toString();
    e.format = o.value(QLatin1String("format")).toString();
    const QJsonObject texte = o.value(QLatin1String("texte")).toObject();
    // Non-string values in the texte object become empty strings.
    for (auto it = texte.begin(); it != texte.end(); ++it)
        e.texte.insert(it.key(), it.value().toString());
    e.funktion = auswahl<BerichtElement::Funktion>(o.value(QLatin1String("funktion")),
        {{"summe", BerichtElement::Funktion::Summe}, {"anzahl", BerichtElement::Funktion::Anzahl}},
        BerichtElement::Funktion::Keine, wo);
    e.schrift = schriftLesen(o.value(QLatin1String("schrift")), vorgabe);
    e.ausrichtung = auswahl<int>(o.value(QLatin1String("ausrichtung")),
        {{"links", Qt::AlignLeft}, {"rechts", Qt::AlignRight}, {"mitte", Qt::AlignHCenter},
            {"block", Qt::AlignJustify}},
        Qt::AlignLeft, wo);
    e.umbruch = o.value(QLatin1String("umbruch")).toBool(false);
    e.wachsen = o.value(QLatin1String("wachsen")).toBool(false);
    // A growing element always wraps, whatever umbruch says.
    if (e.wachsen)
        e.umbruch = true;
    e.verkleinern = o.value(QLatin1String("verkleinern")).toBool(false);
    e.farbe = farbeLesen(o.value(QLatin1String("farbe")), Qt::black, wo);
    e.hintergrund = farbeLesen(o.value(QLatin1String("hintergrund")), QColor(), wo);
    e.staerke = o.value(QLatin1String("staerke")).toDouble(0.25);
    e.rahmen = o.value(QLatin1String("rahmen")).toBool(false);
    e.seiten = auswahl<BerichtElement::Seiten>(o.value(QLatin1String("seiten")),
        {{"alle", BerichtElement::Seiten::Alle}, {"erste", BerichtElement::Seiten::Erste},
            {"folgende", BerichtElement::Seiten::Folgende}},
        BerichtElement::Seiten::Alle, wo);
    // A field needs a source column or a template. This check runs last, so any earlier bad value
    // in the element is reported first.
    if (e.art == A::Feld && e.quelle.isEmpty() && e.vorlage.isEmpty())
        throw BerichtLayoutFehler(QStringLiteral("Feld ohne Quelle in %1").arg(wo));
    return e;
}

// Default section names. findeBereich ignores case, so two unnamed sections of one kind both
// become e.g. "Detail", and ausJson rejects the second as a duplicate.
QString standardName(BerichtBereich::Art art)
{
    switch (art) {
    case BerichtBereich::Art::Berichtskopf:
        return QStringLiteral("Berichtskopf");
    case BerichtBereich::Art::Seitenkopf:
        return QStringLiteral("Seitenkopf");
    case BerichtBereich::Art::Gruppenkopf:
        return QStringLiteral("Gruppenkopf");
    case BerichtBereich::Art::Detail:
        return QStringLiteral("Detail");
    case BerichtBereich::Art::Gruppenfuss:
        return QStringLiteral("Gruppenfuss");
    case BerichtBereich::Art::Seitenfuss:
        return QStringLiteral("Seitenfuß");
    case BerichtBereich::Art::Berichtsfuss:
        return QStringLiteral("Berichtsfuß");
    }
    return {};
}

} // namespace

BerichtLayout BerichtLayout::ausJson(const QByteArray& json)
{
    using B = BerichtBereich::Art;
    QJsonParseError fehler;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &fehler);
    // Also fails for valid JSON whose top level is an array rather than an object.
    if (doc.isNull() || !doc.isObject())
        throw BerichtLayoutFehler(QStringLiteral("Berichtslayout nicht lesbar: %1").arg(fehler.errorString()));
    const QJsonObject o = doc.object();
    BerichtLayout l;
    l.name = o.value(QLatin1String("name")).toString();
    l.titel = o.value(QLatin1String("titel")).toString(l.name);

    const QJsonObject seite = o.value(QLatin1String("seite")).toObject();
    const QString format = seite.value(QLatin1String("format")).toString(QStringLiteral("A4"));
    // Only A4 and A5 are accepted; any other name maps to Custom and throws.
    const QPageSize::PageSizeId id = format == u"A5" ? QPageSize::A5
        : format == u"A4"                            ? QPageSize::A4
                                                     : QPageSize::Custom;
    if (id == QPageSize::Custom)
        throw BerichtLayoutFehler(QStringLiteral("Unbekanntes Papierformat %1").arg(format));
    l.papier = QPageSize::size(id, QPageSize::Millimeter);
    // Landscape swaps the sides, so A4's 210 × 297 mm becomes 297 × 210 mm.
    if (seite.value(QLatin1String("quer")).toBool(false))
        l.papier.transpose();
    const QJsonObject rand = seite.value(QLatin1String("rand")).toObject();
    // Each margin missing from the file keeps BerichtLayout's own default.
    l.randOben = rand.value(QLatin1String("oben")).toDouble(l.randOben);
    l.randUnten = rand.value(QLatin1String("unten")).toDouble(l.randUnten);
    l.randLinks = rand.value(QLatin1String("links")).toDouble(l.randLinks);
    l.randRechts = rand.value(QLatin1String("rechts")).toDouble(l.randRechts);

    // The base font falls back to DejaVu Sans 9 pt; each element font later inherits from it key
    // by key.
    l.schrift = schriftLesen(o.value(QLatin1String("schrift")), BerichtSchrift{QStringLiteral("DejaVu Sans"), 9.0});

    for (const QJsonValue& bv : o.value(QLatin1String("bereiche")).toArray()) {
        const QJsonObject b = bv.toObject();
        BerichtBereich bereich;
        // A section without an art is a detail section. Errors here name the layout, not the
        // section.
        bereich.art = auswahl<B>(b.value(QLatin1String("art")),
            {{"berichtskopf", B::Berichtskopf}, {"seitenkopf", B::Seitenkopf}, {"gruppenkopf", B::Gruppenkopf},
                {"detail", B::Detail}, {"gruppenfuss", B::Gruppenfuss}, {"seitenfuss", B::Seitenfuss},
                {"berichtsfuss", B::Berichtsfuss}},
            B::Detail, l.name);
        bereich.name = b.value(QLatin1String("name")).toString(standardName(bereich.art));
        bereich.gruppe = b.value(QLatin1String("gruppe")).toString();
        // Group headers and footers need their group column; gruppen() later collects these names.
        if ((bereich.art == B::Gruppenkopf || bereich.art == B::Gruppenfuss) && bereich.gruppe.isEmpty())
            throw BerichtLayoutFehler(QStringLiteral("Gruppenbereich %1 ohne Gruppenspalte").arg(bereich.name));
        bereich.hoehe = b.value(QLatin1String("hoehe")).toDouble();
        bereich.sichtbar = b.value(QLatin1String("sichtbar")).toBool(true);
        bereich.neueSeiteDavor = b.value(QLatin1String("neueSeiteDavor")).toBool(false);
        bereich.neueSeiteDanach = b.value(QLatin1String("neueSeiteDanach")).toBool(false);
        bereich.wiederholen = b.value(QLatin1String("wiederholen")).toBool(false);
        // Elements are read with the base font as their default and the section name as their
        // error location.
        for (const QJsonValue& ev : b.value(QLatin1String("elemente")).toArray())
            bereich.elemente.append(elementLesen(ev.toObject(), l.schrift, bereich.name));
        // Checked before appending and without regard to case, so "Detail" and "detail" collide.
        if (l.findeBereich(bereich.name))
            throw BerichtLayoutFehler(QStringLiteral("Bereich %1 doppelt").arg(bereich.name));
        l.bereiche.append(bereich);
    }
    return l;
}

BerichtLayout BerichtLayout::laden(const QString& name)
{
    // An illegal name and a missing or unreadable file give the same error.
    const QString pfad = pfadVon(name);
    QFile f(pfad);
    if (pfad.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw BerichtLayoutFehler(QStringLiteral("Berichtslayout %1 nicht vorhanden").arg(name));
    BerichtLayout l = ausJson(f.readAll());
    // A file without a name of its own takes the name it was loaded by.
    if (l.name.isEmpty())
        l.name = name;
    return l;
}

bool BerichtLayout::vorhanden(const QString& name)
{
    const QString pfad = pfadVon(name);
    // Returns false, rather than throwing, for a name pfadVon refuses.
    return !pfad.isEmpty() && QFile::exists(pfad);
}

const BerichtBereich* BerichtLayout::findeBereich(const QString& name) const
{
    // Returns the first section whose name matches regardless of case, or null.
    for (const BerichtBereich& b : bereiche) {
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    }
    return nullptr;
}

const BerichtBereich* BerichtLayout::findeBereich(BerichtBereich::Art art) const
{
    // Returns the first section of that kind in file order, so with several detail sections only
    // the earliest is found.
    for (const BerichtBereich& b : bereiche) {
        if (b.art == art)
            return &b;
    }
    return nullptr;
}

BerichtBereich& BerichtLayout::bereich(const QString& name)
{
    // Non-const access, so that a layout copied from another is detached before it changes.
    for (BerichtBereich& b : bereiche) {
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return b;
    }
    throw BerichtLayoutFehler(QStringLiteral("Bericht %1 hat keinen Bereich %2").arg(this->name, name));
}

BerichtElement& BerichtLayout::element(const QString& bereichName, const QString& name)
{
    // Throws through bereich() when the section is missing, before any element is searched.
    BerichtBereich& b = bereich(bereichName);
    for (BerichtElement& e : b.elemente) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    throw BerichtLayoutFehler(
        QStringLiteral("Bericht %1 hat im Bereich %2 kein Element %3").arg(this->name, bereichName, name));
}

void BerichtLayout::setzeText(const QString& bereichName, const QString& label, const QString& text)
{
    BerichtElement& e = element(bereichName, label);
    // Only labels take a text; a field, line or rectangle of that name throws instead of changing.
    if (e.art != BerichtElement::Art::Text)
        throw BerichtLayoutFehler(QStringLiteral("%1/%2 ist keine Beschriftung").arg(bereichName, label));
    e.text = text;
}

void BerichtLayout::setzeSichtbar(const QString& bereichName, const QString& label, bool sichtbar)
{
    element(bereichName, label).sichtbar = sichtbar;
}

void BerichtLayout::setzeBereichSichtbar(const QString& bereichName, bool sichtbar)
{
    bereich(bereichName).sichtbar = sichtbar;
}

QString BerichtLayout::text(const QString& bereichName, const QString& label) const
{
    // Looks up through findeBereich without changing anything; a missing section and a missing
    // element throw the same message.
    const BerichtBereich* b = findeBereich(bereichName);
    if (b) {
        for (const BerichtElement& e : b->elemente) {
            if (e.name.compare(label, Qt::CaseInsensitive) == 0)
                return e.text;
        }
    }
    throw BerichtLayoutFehler(
        QStringLiteral("Bericht %1 hat im Bereich %2 kein Element %3").arg(name, bereichName, label));
}

QStringList BerichtLayout::gruppen() const
{
    QStringList g;
    for (const BerichtBereich& b : bereiche) {
        // Lists each group column once, in order of first appearance, compared without case: a
        // header on "Jahr" and a footer on "jahr" give just ["Jahr"].
        if ((b.art == BerichtBereich::Art::Gruppenkopf || b.art == BerichtBereich::Art::Gruppenfuss)
            && !g.contains(b.gruppe, Qt::CaseInsensitive))
            g << b.gruppe;
    }
    return g;
}

QStringList BerichtLayout::schriftfamilien() const
{
    // The base family comes first, then each element's family in file order, each listed once,
    // compared with case.
    QStringList f{schrift.familie};
    for (const BerichtBereich& b : bereiche) {
        for (const BerichtElement& e : b.elemente) {
            if (!f.contains(e.schrift.familie))
                f << e.schrift.familie;
        }
    }
    return f;
}

} // namespace korvella::platform
