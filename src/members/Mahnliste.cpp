/*
 * Reads the rows of the query qryMahnungUebersicht and turns them into list texts and letter jobs.
 * MahnungenLesen copies every row into a MahnZeile, and MahnTexte formats one row for display.
 * Mahnauftraege builds Mahnung jobs for the rows whose level has a template and reports the
 * others. EinzelsatzFenster chooses the single-record window for a debit run from its archive row.
 */
#include "Mahnliste.h"

#include "data/Recordset.h"
#include "data/Verbindung.h"
#include "platform/Zahlenformat.h"

namespace korvella::members {
namespace {

// A Null column becomes an empty string.
QString text(const data::Recordset& r, const char* spalte)
{
    const data::Wert w = r.Feld(QString::fromLatin1(spalte));
    return w.istNull() ? QString() : w.alsText();
}

} // namespace

QStringList MahnTexte(const MahnZeile& z)
{
    // The texts follow the list's column order; a Null amount or order date shows as an empty cell
    // rather than 0.
    return {QString::number(z.mitgliederID), QString::number(z.firmenID), z.anrede, z.name, z.ort, z.telefon, z.mobil,
        z.betrag.istNull()
            ? QString()
            : platform::ZahlFormatieren(z.betrag.alsZahl(), QStringLiteral("#,#0.00")) + QStringLiteral(" €"),
        z.stufe, QString::number(z.dtaIndex),
        z.auftragsDatum.istNull() ? QString() : z.auftragsDatum.alsDatum().toString(QStringLiteral("dd.MM.yyyy"))};
}

std::vector<MahnZeile> MahnungenLesen(const data::Datenquelle& quelle)
{
    data::Verbindung v(quelle);
    data::Recordset r = data::Recordset::Abfrage(v, QStringLiteral("qryMahnungUebersicht"));
    std::vector<MahnZeile> zeilen;
    zeilen.reserve(static_cast<size_t>(r.RecordCount()));
    // Rows are visited by absolute position, 0 to RecordCount - 1, rather than by MoveNext.
    for (int i = 0; i < r.RecordCount(); ++i) {
        r.SetzePosition(i);
        MahnZeile z;
        z.mitgliederID = r.Feld(QStringLiteral("MitgliederID")).alsGanzzahl();
        z.firmenID = r.Feld(QStringLiteral("FirmenID")).alsGanzzahl();
        z.anrede = text(r, "Anrede");
        z.name = text(r, "Name1");
        z.ort = text(r, "Ort");
        z.telefon = text(r, "Telefon");
        z.mobil = text(r, "Mobil");
        z.betrag = r.Feld(QStringLiteral("RueckbuchungsBetrag"));
        z.stufe = text(r, "Stufe");
        z.dtaIndex = r.Feld(QStringLiteral("DTAIndex")).alsGanzzahl();
        z.auftragsDatum = r.Feld(QStringLiteral("AuftragsDatum"));
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

QList<output::Briefauftrag> Mahnauftraege(const QList<MahnZeile>& zeilen, QList<qint64>* ohneStufe)
{
    QList<output::Briefauftrag> auftraege;
    for (const MahnZeile& z : zeilen) {
        // A level without a letter would stop the whole batch at its missing template.
        if (output::MahnungVorlage(z.stufe).isEmpty()) {
            // ohneStufe may be null; when it is given, it receives one member number per skipped
            // row, so repeats are possible.
            if (ohneStufe)
                *ohneStufe << z.mitgliederID;
            continue;
        }
        output::Briefauftrag a;
        a.art = output::Briefauftrag::Art::Mahnung;
        // The record's 64-bit numbers are narrowed to the job's 32-bit fields.
        a.firmenID = static_cast<qint32>(z.firmenID);
        a.mitgliederID = static_cast<qint32>(z.mitgliederID);
        a.dtaIndex = static_cast<qint32>(z.dtaIndex);
        a.stufe = z.stufe;
        auftraege << a;
    }
    return auftraege;
}

QString EinzelsatzFenster(const data::Datenquelle& quelle, qint64 dtaIndex)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT SEPAJN FROM DTA_Archiv WHERE DTAIndex = :lauf"), {{QStringLiteral("lauf"), dtaIndex}});
    // A run without its archive row counts as SEPA, the only format the program writes today.
    const bool sepa = e.zeilen.empty() || e.zeilen.front().front().istNull() || e.zeilen.front().front().alsBool();
    return sepa ? QStringLiteral("frmSEPAEinzelsatz") : QStringLiteral("frmDTAEinzelsatz");
}

} // namespace korvella::members
