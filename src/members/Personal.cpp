/*
 * Reads and writes the staff table PersonalstammExtern for one company. Personalliste keeps its
 * own connection and a recordset from a stored query for that company, and it can re-read the
 * recordset positioned on a staff id. PersonalSpeichern checks the caller's columns against a
 * fixed list of window columns, normalises some values per column and builds an UPDATE, or an
 * INSERT with an id drawn from a number range. PersonalLoeschen deletes by company and id, and
 * IstPostleitzahlFehler lets callers recognise a refused relation in a DbFehler.
 */
#include "Personal.h"

#include "core/NummernKreise.h"

#include "data/DbFehler.h"

#include <QStringList>

namespace korvella::members {
namespace {

const QString Tabelle = QStringLiteral("PersonalstammExtern");

// The columns of the staff window, in the spelling of the table.
const QStringList& personalspalten()
{
    // Besides IstPersonalspalte, this list gives the table's spelling of names; the order of saved
    // columns comes from the caller, not from here.
    static const QStringList spalten{QStringLiteral("AnredeID"), QStringLiteral("Name"), QStringLiteral("Vorname"),
        QStringLiteral("Strasse"), QStringLiteral("Region"), QStringLiteral("Land"), QStringLiteral("plz"),
        QStringLiteral("Ort"), QStringLiteral("Telefon"), QStringLiteral("Telefax"), QStringLiteral("Mobil"),
        QStringLiteral("Email"), QStringLiteral("Internet"), QStringLiteral("BLZ"), QStringLiteral("Konto"),
        QStringLiteral("IBAN"), QStringLiteral("ProvJN"), QStringLiteral("ProvSatz"), QStringLiteral("SperreJN"),
        QStringLiteral("DatumSperre"), QStringLiteral("Bemerkungen")};
    return spalten;
}

bool leer(const data::Wert& w)
{
    // Null, or text of blanks only, counts as empty; a number 0 does not.
    return w.istNull() || (w.typ() == data::Wert::Typ::Text && w.alsText().trimmed().isEmpty());
}

// The value as the table keeps it.
data::Wert gespeichert(const QString& spalte, const data::Wert& w)
{
    // BLZ is trimmed and cut to 8 characters, and an empty value becomes null.
    if (spalte.compare(QLatin1String("BLZ"), Qt::CaseInsensitive) == 0)
        return leer(w) ? data::Wert() : data::Wert(w.alsText().trimmed().left(8));
    if (spalte.compare(QLatin1String("DatumSperre"), Qt::CaseInsensitive) == 0)
        return leer(w) ? data::Wert() : w;
    // ProvSatz is never null: empty stores 0.0, and any other value goes through alsZahl.
    if (spalte.compare(QLatin1String("ProvSatz"), Qt::CaseInsensitive) == 0)
        return leer(w) ? data::Wert(0.0) : data::Wert(w.alsZahl());
    // The two flag columns store 1 or 0, and empty counts as 0.
    if (spalte.compare(QLatin1String("ProvJN"), Qt::CaseInsensitive) == 0
        || spalte.compare(QLatin1String("SperreJN"), Qt::CaseInsensitive) == 0)
        return data::Wert(leer(w) ? 0 : (w.alsBool() ? 1 : 0));
    return w;
}

QString tabellenName(const QString& spalte)
{
    for (const QString& s : personalspalten())
        if (s.compare(spalte, Qt::CaseInsensitive) == 0)
            return s;
    // A column outside the list throws, so only listed names are joined into the SQL text below;
    // the name returned is in the table's spelling, whatever case the caller used.
    throw data::DbFehler(data::fehlernr::UnbekannterName,
        QStringLiteral("Die Spalte %1 gehört nicht zum Personalstamm.").arg(spalte), QStringLiteral("Speichern"),
        Tabelle);
}

} // namespace

Personalliste::Personalliste(const data::Datenquelle& quelle, qint32 firmenID)
    : m_firmenID(firmenID)
    , m_verbindung(std::make_unique<data::Verbindung>(quelle))
{
    // Fills the recordset at once, positioned on the first row when there is one.
    neuLesen();
}

bool Personalliste::neuLesen(qint32 personalID)
{
    // The old recordset is released before the new query runs.
    m_datensatz.reset();
    m_datensatz.emplace(data::Recordset::Abfrage(*m_verbindung, QStringLiteral("qryprmPersonalstammExternAnzeigen"),
        {{QStringLiteral("prmFirmenID"), m_firmenID}}));
    if (m_datensatz->RecordCount() == 0)
        return false;
    m_datensatz->MoveFirst();
    // Gives false for an empty result, and also for personalID 0 even when rows exist and the
    // cursor stands on the first one; otherwise it returns whether FindFirst found that id.
    if (personalID == 0)
        return false;
    return m_datensatz->FindFirst(QStringLiteral("PersonalID = :p"), {{QStringLiteral("p"), personalID}});
}

bool IstPersonalspalte(const QString& spalte)
{
    return personalspalten().contains(spalte, Qt::CaseInsensitive);
}

qint32 PersonalSpeichern(const data::Datenquelle& quelle, Personalvorgang vorgang, qint32 firmenID, qint32 personalID,
    const QList<core::Spalte>& spalten, QList<data::Wert> werte, const QString& anwender, const QDateTime& jetzt)
{
    // Values are matched to columns by index, so the counts must agree; a mismatch throws before
    // any SQL runs.
    if (spalten.size() != werte.size())
        throw data::DbFehler(data::fehlernr::Allgemein,
            QStringLiteral("Die Spalten des Personalstamms passen nicht zu den Werten."), QStringLiteral("Speichern"),
            Tabelle);
    data::Parameter parameter;
    QStringList namen;
    for (int i = 0; i < spalten.size(); ++i) {
        const QString name = tabellenName(spalten[i].name);
        namen << name;
        // Parameters are named w0, w1, … by position, and the SET and VALUES lists below use the
        // same names.
        parameter.emplace_back(QStringLiteral("w%1").arg(i), gespeichert(name, werte[i]));
    }
    parameter.emplace_back(QStringLiteral("firma"), firmenID);
    parameter.emplace_back(QStringLiteral("anwender"), anwender);
    parameter.emplace_back(QStringLiteral("jetzt"), jetzt);

    // Editing writes DatumAenderung and AenderungsAnwender; creating writes DatumAnlage and
    // Anwender instead.
    if (vorgang == Personalvorgang::Bearbeiten) {
        QStringList setzen;
        for (int i = 0; i < namen.size(); ++i)
            setzen << QStringLiteral("%1 = :w%2").arg(namen[i]).arg(i);
        setzen << QStringLiteral("DatumAenderung = :jetzt") << QStringLiteral("AenderungsAnwender = :anwender");
        parameter.emplace_back(QStringLiteral("personal"), personalID);
        data::Verbindung v(quelle);
        const qint64 geaendert = v.Ausfuehren(QStringLiteral("UPDATE PersonalstammExtern SET %1 "
                                                             "WHERE FirmenID = :firma AND PersonalID = :personal")
                                                  .arg(setzen.join(QStringLiteral(", "))),
            parameter);
        // No changed row means the id is not in this company's staff, and this is reported as an
        // error rather than as a return value.
        if (geaendert == 0)
            throw data::DbFehler(data::fehlernr::KeinAktuellerDatensatz,
                QStringLiteral("Der Mitarbeiter %1 ist nicht im Personalstamm des Verbands.").arg(personalID),
                QStringLiteral("Speichern"), Tabelle);
        return personalID;
    }

    // The number is drawn in a transaction of its own; a refused row leaves a gap in the range.
    const qint32 neu = core::NummerVergeben(quelle, PersonalNummernkreis, 1);
    // The drawn number is both the key of the new row and the return value.
    parameter.emplace_back(QStringLiteral("personal"), neu);
    QStringList werteText;
    for (int i = 0; i < namen.size(); ++i)
        werteText << QStringLiteral(":w%1").arg(i);
    data::Verbindung v(quelle);
    v.Ausfuehren(QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, %1, DatumAnlage, Anwender) "
                                "VALUES (:firma, :personal, %2, :jetzt, :anwender)")
                     .arg(namen.join(QStringLiteral(", ")), werteText.join(QStringLiteral(", "))),
        parameter);
    return neu;
}

bool PersonalLoeschen(const data::Datenquelle& quelle, qint32 firmenID, qint32 personalID)
{
    data::Verbindung v(quelle);
    // True when at least one row was deleted; an unknown id gives false, not an error.
    return v.Ausfuehren(QStringLiteral("DELETE FROM PersonalstammExtern WHERE FirmenID = :firma "
                                       "AND PersonalID = :personal"),
               {{QStringLiteral("firma"), firmenID}, {QStringLiteral("personal"), personalID}})
        > 0;
}

bool IstPostleitzahlFehler(const std::exception& fehler)
{
    // Only a DbFehler with number BeziehungVerbietet matches; any other exception type gives
    // false.
    const auto* db = dynamic_cast<const data::DbFehler*>(&fehler);
    return db && db->nummer() == data::fehlernr::BeziehungVerbietet;
}

} // namespace korvella::members
