/*
 * Reads the archived SEPA runs for the run overview and prepares what is needed to write a run's
 * file again. DtaLaeufeLesen opens one connection, first loads every archived checksum into a map
 * keyed by run number, then walks qryprmDTAUebersicht and hands each row, with its checksum looked
 * up, to the callback. DtaArchivKontoLesen reads the account a run was archived with;
 * DtaErneutUebergabe takes that account and packs it, with the list's month and bank name, into a
 * SepaUebergabe.
 */
#include "DtaUebersicht.h"

#include "data/Recordset.h"
#include "data/Verbindung.h"

#include <QHash>

namespace korvella::payments {
namespace {

// Looks up the column by its Latin-1 name and gives its value as text.
QString text(const data::Recordset& rs, const char* spalte)
{
    return rs.Feld(QString::fromLatin1(spalte)).alsText();
}

// The SHA-256 of every archived file by run. The table holds one row per run and the query
// leaves the files themselves unread.
QHash<qint64, QString> Pruefsummen(data::Verbindung& v)
{
    // One query loads every row of DTA_ArchivDatei, so each run in the loop below costs a hash
    // lookup instead of a query; if a DTAIndex appears twice, the row read last wins, because
    // insert replaces.
    QHash<qint64, QString> summen;
    const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT DTAIndex, SHA256 FROM DTA_ArchivDatei"));
    for (const auto& z : e.zeilen)
        summen.insert(z.at(0).alsGanzzahl(), z.at(1).alsText());
    return summen;
}

} // namespace

QString DtaSummeText(const std::optional<core::Betrag>& summe)
{
    return summe ? summe->textMitEuro() : QString();
}

QString DtaGesamtText(core::Betrag gesamt)
{
    return QStringLiteral("Gesamtsumme: ") + gesamt.textMitEuro();
}

void DtaLaeufeLesen(const data::Datenquelle& quelle, const QString& firma, const QString& jahr,
    const std::function<void(const DtaLauf&)>& zeile)
{
    data::Verbindung v(quelle);
    // Read on the same connection before the run recordset is opened.
    const QHash<qint64, QString> summen = Pruefsummen(v);
    data::Recordset rs = data::Recordset::Abfrage(v, QStringLiteral("qryprmDTAUebersicht"),
        {{QStringLiteral("prmFirmenID"), firma}, {QStringLiteral("prmJahr"), jahr}, {QStringLiteral("prmDTA"), true}});
    for (; !rs.Eof(); rs.MoveNext()) {
        DtaLauf l;
        l.dateiName = text(rs, "DateiName");
        l.ausfuehrungsdatum = text(rs, "Ausfuehrungsdatum");
        l.diskDatum = text(rs, "DiskDatum");
        l.anzahl = text(rs, "AnzahlDatensaetze");
        // An empty count becomes "0", so the list never shows a blank count.
        if (l.anzahl.isEmpty())
            l.anzahl = QStringLiteral("0");
        const data::Wert summe = rs.Feld(QStringLiteral("SummeBetraege"));
        // A null or empty sum leaves summe unset, which DtaSummeText turns into an empty cell.
        if (!summe.istNull() && !summe.alsText().isEmpty())
            l.summe = core::Betrag::ausWert(summe);
        l.dtaIndex = rs.Feld(QStringLiteral("DTAIndex")).alsGanzzahl();
        l.monat = text(rs, "Monat");
        l.bankname = text(rs, "Bankname");
        // A run without a DTA_ArchivDatei row gets the empty string that value() returns for a
        // missing key.
        l.sha256 = summen.value(l.dtaIndex);
        zeile(l);
    }
}

std::optional<DtaArchivKonto> DtaArchivKontoLesen(const data::Datenquelle& quelle, qint64 lauf)
{
    data::Verbindung v(quelle);
    const data::Recordset rs = data::Recordset::Sql(
        v, QStringLiteral("SELECT * FROM DTA_Archiv WHERE DTAIndex = :lauf"), {{QStringLiteral("lauf"), lauf}});
    if (rs.Eof())
        return std::nullopt;
    DtaArchivKonto k;
    k.kontoinhaber = text(rs, "Kontoinhaber").trimmed();
    k.iban = text(rs, "IBAN").trimmed();
    k.bic = text(rs, "BIC").trimmed();
    k.sepaId = text(rs, "SepaID").trimmed();
    return k;
}

SepaUebergabe DtaErneutUebergabe(const DtaArchivKonto& konto, qint64 lauf, const QString& jahr, const QString& monat,
    const QString& verband, const QString& bankname)
{
    SepaUebergabe u;
    u.firmenId = 0;
    u.abbuchung = false;
    u.jahr = jahr;
    u.monat = monat;
    u.verband = verband;
    u.inhaber = konto.kontoinhaber;
    u.iban = konto.iban;
    u.bic = konto.bic;
    u.glaeubigerId = konto.sepaId;
    u.intervall = 1;
    u.bankname = bankname;
    u.lauf = lauf;
    return u;
}

} // namespace korvella::payments
