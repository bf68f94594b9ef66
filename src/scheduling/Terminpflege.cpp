/*
 * Reads, creates, changes and deletes rows of the Termine table for one user, and each call opens
 * its own Verbindung. The creating and changing writers first run TerminPruefen and throw
 * std::invalid_argument with its message before they touch the database. Reading, changing and
 * deleting select rows by comparing Anwender in lower case on both sides, so a user reaches only
 * rows stored under their name, in any letter case.
 */
#include "Terminpflege.h"

#include "data/Recordset.h"
#include "data/Verbindung.h"

#include <stdexcept>

namespace korvella::scheduling {
namespace {

const QString Tabelle = QStringLiteral("Termine");
// Both key and owner must match, so another user's TerminID selects no row and the writer returns
// false.
const QString EigenerTermin = QStringLiteral("TerminID = :id AND lower(Anwender) = lower(:anwender)");

void pruefenOderAbbruch(const Termin& t)
{
    const QString grund = TerminPruefen(t);
    if (!grund.isEmpty())
        throw std::invalid_argument(grund.toStdString());
}

// An empty place or remark is stored as NULL rather than as an empty text.
data::Wert textOderNull(const QString& text)
{
    return text.isEmpty() ? data::Wert() : data::Wert(text);
}

// Writes the fields that creating and changing share; the owner and the time stamps are set by
// each caller.
void felderSetzen(data::Recordset& rs, const Termin& t)
{
    rs.SetzeFeld(QStringLiteral("Betreff"), t.betreff);
    rs.SetzeFeld(QStringLiteral("ZeitBeginn"), t.beginn);
    rs.SetzeFeld(QStringLiteral("ZeitEnde"), t.ende);
    rs.SetzeFeld(QStringLiteral("Erinnerungsintervall"), t.erinnerungsintervall);
    rs.SetzeFeld(QStringLiteral("Ort"), textOderNull(t.ort));
    rs.SetzeFeld(QStringLiteral("Bemerkungen"), textOderNull(t.bemerkungen));
}

} // namespace

QString TerminPruefen(const Termin& t)
{
    // The first failing check wins; an end equal to the begin passes, and the interval accepts 0
    // through 255, so 256 is refused.
    if (t.betreff.trimmed().isEmpty())
        return QStringLiteral("Bitte geben Sie einen Betreff ein!");
    if (!t.beginn.isValid())
        return QStringLiteral("Bitte geben Sie einen gültigen Terminbeginn ein!");
    if (!t.ende.isValid() || t.ende < t.beginn)
        return QStringLiteral("Das Termin-Ende darf nicht vor dem Terminbeginn liegen!");
    if (t.erinnerungsintervall < 0 || t.erinnerungsintervall > 255)
        return QStringLiteral("Das Erinnerungsintervall muss zwischen 0 und 255 Minuten liegen!");
    return {};
}

QList<Termin> TermineLesen(const data::Datenquelle& quelle, const QString& anwender)
{
    data::Verbindung v(quelle);
    auto rs = data::Recordset::Tabelle(v, Tabelle, data::Recordset::Modus::NurLesen,
        QStringLiteral("lower(Anwender) = lower(:anwender)"), {{QStringLiteral("anwender"), anwender}},
        QStringLiteral("ZeitBeginn, TerminID"));
    QList<Termin> termine;
    // An empty set returns before MoveFirst is called.
    if (rs.RecordCount() == 0)
        return termine;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        Termin t;
        t.terminID = static_cast<int>(rs.Feld(QStringLiteral("TerminID")).alsGanzzahl());
        t.betreff = rs.Feld(QStringLiteral("Betreff")).alsText();
        t.beginn = rs.Feld(QStringLiteral("ZeitBeginn")).alsDatumZeit();
        const data::Wert ende = rs.Feld(QStringLiteral("ZeitEnde"));
        // A NULL end reads back as the begin, as in Terminholen.
        t.ende = ende.istNull() ? t.beginn : ende.alsDatumZeit();
        t.erinnerungsintervall = static_cast<int>(rs.Feld(QStringLiteral("Erinnerungsintervall")).alsGanzzahl());
        t.ort = rs.Feld(QStringLiteral("Ort")).alsText();
        t.bemerkungen = rs.Feld(QStringLiteral("Bemerkungen")).alsText();
        termine << t;
    }
    return termine;
}

int TerminAnlegen(
    const data::Datenquelle& quelle, const QString& anwender, const Termin& termin, const QDateTime& jetzt)
{
    pruefenOderAbbruch(termin);
    data::Verbindung v(quelle);
    // An empty set: only the new row is wanted back, with the key the database gave it.
    auto rs = data::Recordset::Tabelle(v, Tabelle, data::Recordset::Modus::Aenderbar, QStringLiteral("1 = 0"));
    rs.AddNew();
    rs.SetzeFeld(QStringLiteral("Anwender"), anwender);
    felderSetzen(rs, termin);
    rs.SetzeFeld(QStringLiteral("DatumAnlage"), jetzt);
    rs.Update();
    // The new row is the only one in the set; moving to it makes the TerminID the database
    // assigned readable.
    rs.MoveLast();
    return static_cast<int>(rs.Feld(QStringLiteral("TerminID")).alsGanzzahl());
}

bool TerminAendern(
    const data::Datenquelle& quelle, const QString& anwender, const Termin& termin, const QDateTime& jetzt)
{
    pruefenOderAbbruch(termin);
    data::Verbindung v(quelle);
    auto rs = data::Recordset::Tabelle(v, Tabelle, data::Recordset::Modus::Aenderbar, EigenerTermin,
        {{QStringLiteral("id"), termin.terminID}, {QStringLiteral("anwender"), anwender}});
    // No row means the appointment is missing or belongs to someone else, and nothing is written.
    if (rs.RecordCount() == 0)
        return false;
    rs.MoveFirst();
    rs.Edit();
    felderSetzen(rs, termin);
    rs.SetzeFeld(QStringLiteral("DatumAenderung"), jetzt);
    // The changer recorded is the anwender passed in, whose name matched the owner in the filter.
    rs.SetzeFeld(QStringLiteral("AenderungsAnwender"), anwender);
    rs.Update();
    return true;
}

bool TerminLoeschen(const data::Datenquelle& quelle, const QString& anwender, int terminID)
{
    data::Verbindung v(quelle);
    auto rs = data::Recordset::Tabelle(v, Tabelle, data::Recordset::Modus::Aenderbar, EigenerTermin,
        {{QStringLiteral("id"), terminID}, {QStringLiteral("anwender"), anwender}});
    if (rs.RecordCount() == 0)
        return false;
    rs.MoveFirst();
    rs.Delete();
    return true;
}

} // namespace korvella::scheduling
