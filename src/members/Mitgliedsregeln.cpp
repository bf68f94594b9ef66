/*
 * Rules of the member window as plain functions: each turns field texts, and for the postcode
 * lookups a data source, into the values the window writes back, and no state is kept between
 * calls. Parsing sits in MitgliedsnummerLesen, ZahlLesen and DatumLesen, which the leave-field
 * rules, the key handler and the fee rule reuse. Postcode and town lookups pass through
 * core::FindeOrt and core::FindePLZ. The required-field lists name controls by their window names,
 * so they must match the window.
 */
#include "Mitgliedsregeln.h"

#include "core/Nachschlagen.h"

#include <QLocale>

namespace korvella::members {

std::optional<qint32> MitgliedsnummerLesen(const QString& text)
{
    const QString t = text.trimmed();
    // More than 20 characters is refused before conversion, and the digit loop rejects signs and
    // inner blanks, so toLongLong only ever sees digits. Example: " 0042 " trims to "0042" and
    // gives 42, while "0" and "2147483648" fall outside the range and give nothing.
    if (t.isEmpty() || t.size() > 20)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok || n < 1 || n > 2147483647)
        return std::nullopt;
    return static_cast<qint32>(n);
}

NummerFolgen MitgliedsnummerVerlassen(const QString& nummer)
{
    const std::optional<qint32> n = MitgliedsnummerLesen(nummer);
    // A text that is not a valid number is used as typed (trimmed), so both fields still follow
    // it; "0042" gives "Mitglieds-Nr: 42" and "K42".
    const QString text = n ? QString::number(*n) : nummer.trimmed();
    return {QStringLiteral("Mitglieds-Nr: ") + text, u'K' + text};
}

NameFolgen NameVerlassen(const QString& anrede, const QString& name, const QString& vorname, const QString& pAnrede,
    const QString& kontoinhaber)
{
    NameFolgen f{pAnrede, kontoinhaber};
    // Example: anrede "Frau" and name "Berg" give "Sehr geehrte Frau Berg". An empty name, or any
    // other salutation, leaves pAnrede as passed in.
    if (!name.isEmpty()) {
        if (anrede == u"Herr")
            f.pAnrede = QStringLiteral("Sehr geehrter ") + anrede + u' ' + name;
        else if (anrede == u"Frau")
            f.pAnrede = QStringLiteral("Sehr geehrte ") + anrede + u' ' + name;
    }
    // An existing account holder is never overwritten. The order is name, then first name.
    if (!name.isEmpty() && !vorname.isEmpty() && kontoinhaber.isEmpty())
        f.kontoinhaber = name + u' ' + vorname;
    return f;
}

FaelligkeitFolgen FaelligkeitVerlassen(const QString& erstzahlung, const QString& naechsteFaelligkeit)
{
    FaelligkeitFolgen f;
    const std::optional<QDate> a = DatumLesen(erstzahlung);
    const std::optional<QDate> b = DatumLesen(naechsteFaelligkeit);
    // Both texts must parse as full dates. The parsed QDate values are compared, so two texts
    // written differently for the same day still enable the first booking.
    f.erstbuchungAktiv = a && b && *a == *b;
    // The due-date text is used as it stands, even when it is not a date.
    f.zweck1 = QStringLiteral("Beitrag bis: ") + naechsteFaelligkeit;
    return f;
}

std::optional<double> ZahlLesen(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    // "##,##.000" shows amounts below one without a leading digit (",500").
    if (t.startsWith(u','))
        t.prepend(u'0');
    else if (t.startsWith(QStringLiteral("-,")))
        t.insert(1, u'0');
    bool ok = false;
    // The German locale takes the comma as decimal separator and dots as group separators, so
    // "1.234,50" gives 1234.5 and ",500" becomes "0,500", which gives 0.5. A text the locale
    // rejects gives nothing, while an empty one already gave 0 above.
    const double wert = QLocale(QLocale::German, QLocale::Germany).toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return wert;
}

bool IstNumerisch(const QString& text)
{
    return ZahlLesen(text).has_value();
}

std::optional<QDate> DatumLesen(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype punkt = t.lastIndexOf(u'.');
    // Four digits of year: a half-typed "12.05.19" is not yet a date.
    if (punkt < 0 || t.size() - punkt - 1 != 4)
        return std::nullopt;
    // Once the year has four characters, fromString with d.M.yyyy decides the rest: day and month
    // may have one or two digits, and impossible days are rejected as invalid.
    const QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

DatumTasteFolgen DatumTaste(Datumsfeld feld, int tastencode, const QString& text, int cursor, const QDate& heute)
{
    DatumTasteFolgen f;
    f.eingabe = {text, cursor, false};
    // Codes 48–57 are the digit row and 96–105 the keypad digits.
    const bool ziffer = (tastencode >= taste::Ziffer0 && tastencode <= taste::Ziffer0 + 9)
        || (tastencode >= taste::Ziffernblock0 && tastencode <= taste::Ziffernblock0 + 9);
    // Backspace and cursor-left also go through the completion helper, so it controls editing;
    // only the birth date passes the century flag.
    if (ziffer || tastencode == taste::Backspace || tastencode == taste::Links) {
        f.eingabe = core::DatumEingabeErgaenzen(tastencode, text, cursor, feld == Datumsfeld::Geburtsdatum, heute);
    } else if (tastencode == taste::Escape) {
        f.eingabe = {QString(), 0, true};
    } else if (!text.isEmpty() && !DatumLesen(text)) {
        // Only reached for a non-empty text that is not yet a valid date; on a valid date or an
        // empty text, other keys leave text and cursor unchanged with no beep.
        const QString gekuerzt = text.left(text.size() - 1);
        f.eingabe = {gekuerzt, static_cast<int>(gekuerzt.size()), true};
        f.piepen = true;
    }
    return f;
}

std::optional<QString> OrtZurPlz(const data::Datenquelle& quelle, const QString& anwender, const QString& plz)
{
    if (plz.trimmed().isEmpty())
        return std::nullopt;
    // A blank postcode does no lookup; otherwise the result of FindeOrt is returned unchanged.
    return core::FindeOrt(quelle, anwender, plz);
}

std::optional<QString> PlzZumOrt(
    const data::Datenquelle& quelle, const QString& anwender, const QString& ort, const QString& plz)
{
    // The town is used for a lookup only while the postcode is blank, so a typed postcode is never
    // replaced.
    if (ort.trimmed().isEmpty() || !plz.trimmed().isEmpty())
        return std::nullopt;
    return core::FindePLZ(quelle, anwender, ort);
}

QString SperreDatum(bool gesperrt, const QDate& heute)
{
    // Two-digit day and month, which DatumLesen reads back.
    return gesperrt ? heute.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

std::optional<double> Bearbeitungsgebuehr(bool angekreuzt, const QString& betrag)
{
    if (!angekreuzt)
        return 0.0;
    // An unchecked box already returned 0 above, even when txt(19) holds text that is not a
    // number, so the fee can only fail while it is checked.
    return ZahlLesen(betrag);
}

QString SepaTypSpeichern(const QString& code)
{
    return code.isEmpty() ? QStringLiteral("FRST") : code;
}

QString MandatsIDSpeichern(const QString& text)
{
    // The same text as MandatsIDOhneAngabe, which reading shows for an empty column; changing only
    // one would make the stored and shown values differ.
    return text.isEmpty() ? QStringLiteral("00002") : text;
}

QStringList Bankfelder()
{
    return {QStringLiteral("cmbBlz"), QStringLiteral("txt(14)"), QStringLiteral("txt(15)"), QStringLiteral("txt(22)"),
        QStringLiteral("txt(27)"), QStringLiteral("chkAbbuchungJN"), QStringLiteral("cmbEinzug"),
        QStringLiteral("txtZweck(0)"), QStringLiteral("txtZweck(1)"), QStringLiteral("txtZweck(2)"),
        QStringLiteral("txtZweck(3)"), QStringLiteral("txtZweck(4)"), QStringLiteral("txtZweck(5)"),
        QStringLiteral("txtZweck(6)"), QStringLiteral("txtZweck(7)")};
}

BankeinzugFolgen BankeinzugSchalten(bool bankeinzug)
{
    // gesperrt is the inverse of the switch, and abbuchungLeeren is set exactly when the switch is
    // off.
    return {!bankeinzug, !bankeinzug};
}

QStringList Pflichtfelder(bool bankeinzug, Speichermodus modus)
{
    // With bank collection, cmbBlz, txt(14), txt(15) and the first two purpose lines are required
    // in both modes, and so is cmbEinzug.
    if (bankeinzug)
        return {QStringLiteral("cmbFirma"), QStringLiteral("cmbPersonal"), QStringLiteral("cmbAnrede"),
            QStringLiteral("txt(1)"), QStringLiteral("txt(3)"), QStringLiteral("txt(5)"), QStringLiteral("txt(10)"),
            QStringLiteral("txt(11)"), QStringLiteral("txt(12)"), QStringLiteral("txt(13)"), QStringLiteral("txt(14)"),
            QStringLiteral("txt(15)"), QStringLiteral("txt(20)"), QStringLiteral("cmbPLZ"), QStringLiteral("cmbBlz"),
            QStringLiteral("cmbEinzug"), QStringLiteral("cmbBerufe"), QStringLiteral("txtZweck(0)"),
            QStringLiteral("txtZweck(1)"), QStringLiteral("cmbORT")};
    QStringList l{QStringLiteral("cmbFirma"), QStringLiteral("cmbPersonal"), QStringLiteral("cmbAnrede"),
        QStringLiteral("txt(1)"), QStringLiteral("txt(3)"), QStringLiteral("txt(5)"), QStringLiteral("txt(10)"),
        QStringLiteral("txt(11)"), QStringLiteral("txt(12)"), QStringLiteral("txt(13)"), QStringLiteral("txt(20)"),
        QStringLiteral("cmbPLZ"), QStringLiteral("cmbBerufe"), QStringLiteral("cmbORT")};
    // Without bank collection, cmbEinzug is required only when editing, not when creating.
    if (modus == Speichermodus::Bearbeiten)
        l << QStringLiteral("cmbEinzug");
    return l;
}

// This display list differs from Pflichtfelder: it leaves out txt(10) and cmbBerufe, also leaves
// out txt(5) without bank collection, and always includes cmbEinzug.
QStringList PflichtfelderZeigen(bool bankeinzug)
{
    if (bankeinzug)
        return {QStringLiteral("cmbFirma"), QStringLiteral("cmbPersonal"), QStringLiteral("cmbAnrede"),
            QStringLiteral("txt(1)"), QStringLiteral("txt(3)"), QStringLiteral("txt(5)"), QStringLiteral("txt(11)"),
            QStringLiteral("txt(12)"), QStringLiteral("txt(13)"), QStringLiteral("txt(20)"), QStringLiteral("txt(14)"),
            QStringLiteral("txt(15)"), QStringLiteral("cmbPLZ"), QStringLiteral("cmbBlz"), QStringLiteral("cmbEinzug"),
            QStringLiteral("cmbORT"), QStringLiteral("txtZweck(0)"), QStringLiteral("txtZweck(1)")};
    return {QStringLiteral("cmbFirma"), QStringLiteral("cmbPersonal"), QStringLiteral("cmbAnrede"),
        QStringLiteral("txt(1)"), QStringLiteral("txt(3)"), QStringLiteral("txt(11)"), QStringLiteral("txt(12)"),
        QStringLiteral("txt(13)"), QStringLiteral("txt(20)"), QStringLiteral("cmbPLZ"), QStringLiteral("cmbORT"),
        QStringLiteral("cmbEinzug")};
}

QStringList PflichtfelderKuendigung()
{
    return {QStringLiteral("txt(18)"), QStringLiteral("txtBemerkung")};
}

QStringList PflichtfelderStorno()
{
    return {QStringLiteral("txtBemerkung")};
}

QString KartenAdresse(const QString& plz, const QString& ort, const QString& strasse)
{
    if (plz.isEmpty() || ort.isEmpty())
        return {};
    // Example: "12345", "Ort" and an empty street give "12345 Ort"; a street adds a blank and the
    // street.
    QString a = plz + u' ' + ort;
    if (!strasse.isEmpty())
        a += u' ' + strasse;
    return a;
}

} // namespace korvella::members
