/*
 * Reads and writes plan heads in Planungskopf and their positions in Planungspositionen, fills the
 * plan-type and member drop-downs, and builds and parses the overview tree's node keys. The
 * writers take the window's values as (column, value) pairs and refuse any column outside
 * KopfSpalten or PositionsSpalten. They set the keys and audit columns themselves, so callers
 * cannot overwrite those. Position values pass through positionswerte before they are written.
 * Planungspositionen keeps its own connection and a read-only recordset open for as long as the
 * object lives.
 */
#include "Planung.h"

#include "core/Datenhilfen.h"
#include "core/Logbuch.h"
#include "core/NummernKreise.h"
#include "data/Verbindung.h"

#include <stdexcept>

namespace korvella::scheduling {
namespace {

const QString Kopf = QStringLiteral("Planungskopf");
const QString Positionen = QStringLiteral("Planungspositionen");
const QString NachPlan = QStringLiteral("PlanungsID = :plan");
const QString NachPosition = QStringLiteral("PlanungsID = :plan AND Pos = :pos");
const QString Tab = QStringLiteral("\t");

// The columns the window writes; anything else among the pairs is a caller's mistake.
const QStringList KopfSpalten = {QStringLiteral("PlanungsTypID"), QStringLiteral("Kurzbezeichnung"),
    QStringLiteral("Vorstand1"), QStringLiteral("Vorstand2"), QStringLiteral("Vorstand3"), QStringLiteral("DatumStart"),
    QStringLiteral("DatumEnde"), QStringLiteral("UhrzeitStart"), QStringLiteral("UhrzeitEnde"),
    QStringLiteral("Budget"), QStringLiteral("Adresse"), QStringLiteral("Beschreibung")};
const QStringList PositionsSpalten = {QStringLiteral("MitgliederID"), QStringLiteral("InfoschreibenJN"),
    QStringLiteral("InfoschreibenFileName"), QStringLiteral("Budget"), QStringLiteral("Beschreibung")};

// Both helpers bind the names used in NachPlan and NachPosition, so the filter texts and these
// parameter names must stay in step.
data::Parameter plan(int planungsID)
{
    return {{QStringLiteral("plan"), planungsID}};
}

data::Parameter position(int planungsID, int pos)
{
    return {{QStringLiteral("plan"), planungsID}, {QStringLiteral("pos"), pos}};
}

// Fields are set one by one as the pairs come. An unknown column therefore throws
// std::invalid_argument partway through, and the caller's Update is never reached.
void felderSetzen(data::Recordset& rs, const Planwerte& werte, const QStringList& erlaubt)
{
    for (const auto& [spalte, wert] : werte) {
        if (!erlaubt.contains(spalte, Qt::CaseInsensitive))
            throw std::invalid_argument("Planung: unbekannte Spalte " + spalte.toStdString());
        rs.SetzeFeld(spalte, wert);
    }
}

data::Wert nullWennLeer(const data::Wert& wert)
{
    // A non-Null value whose text is blank becomes Null: "  " gives Null, "0" stays, and Null
    // stays Null.
    return !wert.istNull() && wert.alsText().trimmed().isEmpty() ? data::Wert() : wert;
}

// A position keeps a letter file only while it has an information letter; empty texts are Null.
Planwerte positionswerte(Planwerte werte)
{
    // Read once before the loop, so the file-name rule holds whatever order the pairs come in.
    // Only columns already among the pairs are changed; none is added.
    const bool infoschreiben = Planwert(werte, QStringLiteral("InfoschreibenJN")).alsBool();
    for (auto& [spalte, wert] : werte) {
        if (spalte.compare(QLatin1String("InfoschreibenFileName"), Qt::CaseInsensitive) == 0)
            wert = infoschreiben ? nullWennLeer(wert) : data::Wert();
        else if (spalte.compare(QLatin1String("Beschreibung"), Qt::CaseInsensitive) == 0)
            wert = nullWennLeer(wert);
        else if (spalte.compare(QLatin1String("InfoschreibenJN"), Qt::CaseInsensitive) == 0)
            wert = infoschreiben;
    }
    return werte;
}

} // namespace

QList<Planungstyp> PlanungstypenLesen(const data::Datenquelle& quelle)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e
        = v.Abfragen(QStringLiteral("SELECT PlanungsTypID, PlanungsTyp FROM Planungstypen ORDER BY PlanungsTypID"));
    QList<Planungstyp> typen;
    for (const auto& z : e.zeilen)
        typen.append({static_cast<int>(z[0].alsGanzzahl()), z[1].alsText()});
    return typen;
}

QList<Planeintrag> PlanungenLesen(const data::Datenquelle& quelle)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT PlanungsID, PlanungsTypID, Kurzbezeichnung FROM Planungskopf ORDER BY PlanungsID"));
    QList<Planeintrag> plaene;
    for (const auto& z : e.zeilen)
        plaene.append({static_cast<int>(z[0].alsGanzzahl()), static_cast<int>(z[1].alsGanzzahl()), z[2].alsText()});
    return plaene;
}

core::Auswahlliste PlanungstypenAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    core::Auswahlliste l;
    l.spalten = {{QStringLiteral("ID"), 350}, {QStringLiteral("Bezeichnung"), 1500}};
    // The bound value is the ID and the shown one the text, matching the tab-separated rows added
    // below.
    l.gebundeneSpalte = 1;
    l.anzeigeSpalte = 2;
    l.autoVervollstaendigen = true;
    return core::ProtokolliertFuellen(quelle, anwender, QStringLiteral("Fehler beim ermitteln der Planungstypen."),
        QStringLiteral("PlanungstypenAnzeigen"), std::move(l), [&](core::Auswahlliste& liste) {
            for (const Planungstyp& t : PlanungstypenLesen(quelle))
                liste.zeilen << QString::number(t.id) + Tab + t.text;
        });
}

core::Auswahlliste PlanungsmitgliederAnzeigen(const data::Datenquelle& quelle, const QString& anwender)
{
    core::Auswahlliste l;
    l.spalten = {{QStringLiteral("ID"), 350}, {QStringLiteral("Name"), 3000}, {QStringLiteral("Ort"), 1500}};
    l.gebundeneSpalte = 1;
    l.anzeigeSpalte = 2;
    l.autoVervollstaendigen = true;
    return core::ProtokolliertFuellen(quelle, anwender, QStringLiteral("Fehler beim ermitteln der Mitglieder."),
        QStringLiteral("PlanungsmitgliederAnzeigen"), std::move(l), [&](core::Auswahlliste& liste) {
            data::Verbindung v(quelle);
            const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT MitgliederID, Name, Vorname, Ort "
                                                               "FROM Mitgliederstamm WHERE COALESCE(SperreJN, 0) = 0 "
                                                               "ORDER BY MitgliederID"));
            for (const auto& z : e.zeilen)
                liste.zeilen << core::ListenText(z[0]) + Tab + core::ListenText(z[1]) + u' ' + core::ListenText(z[2])
                        + Tab + core::ListenText(z[3]);
        });
}

QString PlanKnotenSchluessel(int typID, int planungsID)
{
    // Type 3 and plan 17 give "3_17".
    return QString::number(typID) + u'_' + QString::number(planungsID);
}

std::optional<int> PlanungAusKnoten(const QString& schluessel)
{
    // Only the part after the first "_" is read: "3_17" gives 17, "" or "3" gives nullopt, and
    // "3_x" fails toInt and gives nullopt too.
    const qsizetype trenner = schluessel.indexOf(u'_');
    if (trenner < 0)
        return std::nullopt;
    bool ok = false;
    const int id = schluessel.mid(trenner + 1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

data::Wert Planwert(const Planwerte& werte, const QString& spalte)
{
    // When the same column appears twice, the first pair wins.
    for (const auto& [name, wert] : werte)
        if (name.compare(spalte, Qt::CaseInsensitive) == 0)
            return wert;
    return {};
}

std::optional<Planwerte> PlanungskopfLesen(const data::Datenquelle& quelle, int planungsID)
{
    data::Verbindung v(quelle);
    const data::Ergebnis e
        = v.Abfragen(QStringLiteral("SELECT * FROM Planungskopf WHERE PlanungsID = :plan"), plan(planungsID));
    if (e.zeilen.empty())
        return std::nullopt;
    Planwerte werte;
    // Only the first row is used; the pairs follow the column order the query returns.
    for (int i = 0; i < e.spalten.size(); ++i)
        werte.emplace_back(e.spalten[i], e.zeilen.front()[static_cast<size_t>(i)]);
    return werte;
}

int PlanungskopfAnlegen(
    const data::Datenquelle& quelle, const Planwerte& werte, const QString& anwender, const QDateTime& jetzt)
{
    // The number is drawn before the row is built. PlanungsID is set outside felderSetzen, which
    // would refuse it because it is not in KopfSpalten.
    const int id = core::NummerVergeben(quelle, PlanNummernkreis, 1);
    data::Verbindung v(quelle);
    auto rs = data::Recordset::Tabelle(v, Kopf, data::Recordset::Modus::Aenderbar, NachPlan, plan(id));
    rs.AddNew();
    rs.SetzeFeld(QStringLiteral("PlanungsID"), id);
    felderSetzen(rs, werte, KopfSpalten);
    // DatumAnlage and Anwender are set after the caller's fields, and neither is in KopfSpalten,
    // so the creation data cannot come from the pairs.
    rs.SetzeFeld(QStringLiteral("DatumAnlage"), jetzt);
    rs.SetzeFeld(QStringLiteral("Anwender"), anwender);
    rs.Update();
    return id;
}

bool PlanungskopfAendern(const data::Datenquelle& quelle, int planungsID, const Planwerte& werte,
    const QString& anwender, const QDateTime& jetzt)
{
    data::Verbindung v(quelle);
    auto rs = data::Recordset::Tabelle(v, Kopf, data::Recordset::Modus::Aenderbar, NachPlan, plan(planungsID));
    // When there is no head, nothing is changed and the result is false.
    if (rs.RecordCount() == 0)
        return false;
    rs.MoveFirst();
    rs.Edit();
    felderSetzen(rs, werte, KopfSpalten);
    rs.SetzeFeld(QStringLiteral("DatumAenderung"), jetzt);
    rs.SetzeFeld(QStringLiteral("AenderungsAnwender"), anwender);
    rs.Update();
    return true;
}

bool PlanungLoeschen(const data::Datenquelle& quelle, int planungsID)
{
    data::Verbindung v(quelle);
    // The relation removes the positions too; deleting them here as well keeps databases linked
    // from older copies, whose relation may lack the cascade, free of orphans.
    data::Transaktion t(v, true);
    // The positions go first, inside the same transaction as the head, so a missing head rolls
    // both deletes back.
    v.Ausfuehren(QStringLiteral("DELETE FROM Planungspositionen WHERE PlanungsID = :plan"), plan(planungsID));
    const qint64 geloescht
        = v.Ausfuehren(QStringLiteral("DELETE FROM Planungskopf WHERE PlanungsID = :plan"), plan(planungsID));
    if (geloescht == 0)
        return false; // the rollback keeps everything as it was
    t.Commit();
    return true;
}

int NaechstePosition(data::Verbindung& v, int planungsID)
{
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT MAX(Pos) FROM Planungspositionen WHERE PlanungsID = :plan"), plan(planungsID));
    // With no positions yet, MAX is Null and the result is 1; positions 1 to 4 give 5. Only the
    // highest number counts, so deleting Pos 5 of 1 to 5 hands out 5 again, while a gap lower down
    // stays.
    if (e.zeilen.empty() || e.zeilen.front().front().istNull())
        return 1;
    return static_cast<int>(e.zeilen.front().front().alsGanzzahl()) + 1;
}

int PlanungspositionAnlegen(const data::Datenquelle& quelle, int planungsID, const Planwerte& werte,
    const QString& anwender, const QDateTime& jetzt)
{
    data::Verbindung v(quelle);
    // The number is read and used under the write lock, so two workstations never take the same.
    data::Transaktion t(v, true);
    const int pos = NaechstePosition(v, planungsID);
    auto rs = data::Recordset::Tabelle(
        v, Positionen, data::Recordset::Modus::Aenderbar, NachPosition, position(planungsID, pos));
    rs.AddNew();
    rs.SetzeFeld(QStringLiteral("PlanungsID"), planungsID);
    rs.SetzeFeld(QStringLiteral("Pos"), pos);
    felderSetzen(rs, positionswerte(werte), PositionsSpalten);
    rs.SetzeFeld(QStringLiteral("DatumAnlage"), jetzt);
    rs.SetzeFeld(QStringLiteral("Anwender"), anwender);
    rs.Update();
    // Committed only after Update; a throw before this point leaves the transaction uncommitted,
    // as in PlanungLoeschen.
    t.Commit();
    return pos;
}

bool PlanungspositionAendern(const data::Datenquelle& quelle, int planungsID, int pos, const Planwerte& werte,
    const QString& anwender, const QDateTime& jetzt)
{
    data::Verbindung v(quelle);
    auto rs = data::Recordset::Tabelle(
        v, Positionen, data::Recordset::Modus::Aenderbar, NachPosition, position(planungsID, pos));
    // When the position is missing, the result is false before any field is set.
    if (rs.RecordCount() == 0)
        return false;
    rs.MoveFirst();
    rs.Edit();
    felderSetzen(rs, positionswerte(werte), PositionsSpalten);
    rs.SetzeFeld(QStringLiteral("DatumAenderung"), jetzt);
    rs.SetzeFeld(QStringLiteral("AenderungsAnwender"), anwender);
    rs.Update();
    return true;
}

bool PlanungspositionLoeschen(const data::Datenquelle& quelle, int planungsID, int pos)
{
    data::Verbindung v(quelle);
    // True only when a row was deleted; a wrong plan or Pos simply gives false.
    return v.Ausfuehren(QStringLiteral("DELETE FROM Planungspositionen WHERE PlanungsID = :plan AND Pos = :pos"),
               position(planungsID, pos))
        > 0;
}

// m_verbindung is declared before m_datensatz, so the recordset is destroyed before the connection
// it reads through.
Planungspositionen::Planungspositionen(const data::Datenquelle& quelle, int planungsID)
    : m_planungsID(planungsID)
    , m_verbindung(std::make_unique<data::Verbindung>(quelle))
{
    // The recordset is read-only and filtered on this plan, with its rows in Pos order.
    m_datensatz.emplace(data::Recordset::Tabelle(*m_verbindung, Positionen, data::Recordset::Modus::NurLesen, NachPlan,
        plan(planungsID), QStringLiteral("Pos")));
    // MoveFirst runs only when rows exist; an empty plan has no current row.
    if (anzahl() > 0)
        m_datensatz->MoveFirst();
}

Planungspositionen::~Planungspositionen() = default;

void Planungspositionen::neuLesen(int pos)
{
    // Requery reruns the same filter for the same plan and picks up rows added or deleted since
    // the last read.
    m_datensatz->Requery();
    if (anzahl() == 0)
        return;
    m_datensatz->MoveFirst();
    // MoveFirst runs first, so with pos 0 or below the first row stays current.
    if (pos > 0)
        m_datensatz->FindFirst(QStringLiteral("Pos = :pos"), {{QStringLiteral("pos"), pos}});
}

} // namespace korvella::scheduling
