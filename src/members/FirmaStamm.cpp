/*
 * Prepares and saves the master record of an association in FirmenstammExtern through
 * core::Stammdaten. FirmenSpalten appends the logo column to the field columns, and FirmenTabelle
 * describes the table with keys drawn from FirmenNummernkreis. FirmaSpeichern checks that the
 * values fit those columns, turns blank tax numbers and a blank block date into Null, and appends
 * the logo before adding or changing the row.
 */
#include "FirmaStamm.h"

#include "data/DbFehler.h"
#include "payments/GlaeubigerId.h"

namespace korvella::members {
namespace {

// Columns whose empty text means "not given".
bool leerIstNull(const QString& spalte)
{
    static const QStringList spalten{
        QStringLiteral("SteuerNr"), QStringLiteral("UStNr"), QStringLiteral("DatumSperre")};
    // Matched case-insensitively, so a column named "ustnr" counts as well.
    return spalten.contains(spalte, Qt::CaseInsensitive);
}

} // namespace

QList<core::Spalte> FirmenSpalten(QList<core::Spalte> feldspalten)
{
    feldspalten << core::Spalte{QStringLiteral("logo")};
    return feldspalten;
}

core::Stammtabelle FirmenTabelle(const QList<core::Spalte>& spalten)
{
    core::Stammtabelle t;
    t.tabelle = QStringLiteral("FirmenstammExtern");
    t.schluessel = QStringLiteral("FirmenID");
    t.vergabe = core::Schluesselvergabe::Nummernkreis;
    t.nummernkreis = FirmenNummernkreis;
    t.spalten = spalten;
    return t;
}

QString ProvisionAnzeigen(const data::Wert& wert)
{
    return QString::number(wert.istNull() ? 0.0 : wert.alsZahl(), 'f', 2);
}

qint32 FirmaSpeichern(core::Stammdaten& tabelle, Firmenvorgang vorgang, QList<data::Wert> werte, const QString& logo,
    const QString& anwender, const QDateTime& jetzt)
{
    const QList<core::Spalte>& spalten = tabelle.tabelle().spalten;
    // There must be exactly one value fewer than columns, and the last column must be logo; e.g.
    // 20 columns need 19 values. Otherwise nothing is written.
    if (werte.size() + 1 != spalten.size() || spalten.back().name != QLatin1String("logo"))
        throw data::DbFehler(
            data::fehlernr::Allgemein, QStringLiteral("Die Spalten des Verbands passen nicht zu den Werten."));
    for (int i = 0; i < werte.size(); ++i)
        if (leerIstNull(spalten[i].name) && !werte[i].istNull() && werte[i].alsText().trimmed().isEmpty())
            werte[i] = data::Wert();
    const QString pfad = logo.trimmed();
    werte << (pfad.isEmpty() || pfad == LogoPlatzhalter ? data::Wert() : data::Wert(pfad));

    // Erstellen returns the key assigned to the new row; Bearbeiten returns the current row's key
    // after the change.
    if (vorgang == Firmenvorgang::Erstellen)
        return static_cast<qint32>(tabelle.hinzufuegen(werte, anwender, jetzt).alsGanzzahl());
    if (!tabelle.hatDatensatz())
        throw data::DbFehler(data::fehlernr::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Verband."));
    tabelle.aendern(werte, anwender, jetzt);
    return static_cast<qint32>(tabelle.schluesselwert().alsGanzzahl());
}

QString GlaeubigerIdWarnung(const QString& sepaID)
{
    return payments::GlaeubigerIdHinweis(payments::GlaeubigerIdPruefen(sepaID));
}

} // namespace korvella::members
