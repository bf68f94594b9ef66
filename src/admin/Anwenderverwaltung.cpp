/*
 * Manages the sign-in users of the Anwender table: saving a user with a hashed password and
 * rights, deleting one, and checking unlock attempts of the program lock. Saving and deleting
 * first check the signed-in user's rights without the database. Inside a transaction they then
 * read the stored row by name, ignoring letter case, and refuse any change that would leave no
 * administrator before they write. Names are compared trimmed and case-insensitively throughout.
 * The signed-in user's own unlock is compared in constant time, and an administrator's unlock
 * against the stored hash. AnwenderMeldung turns each refusal into the window's text.
 */
#include "Anwenderverwaltung.h"

#include "core/Kennwort.h"
#include "core/Logbuch.h"
#include "data/DbFehler.h"

#include <QDateTime>

namespace korvella::admin {
namespace {

// The one name that can never be deleted, whatever its spelling; AnwenderLoeschen and
// AnwenderLoeschbar compare against it with gleicherName.
const QString Administrator = QStringLiteral("Administrator");

// Names are stored trimmed; blanks around a typed name do not make it another user.
bool gleicherName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Compares without stopping at the first difference, so that the time taken says nothing
// about how much of a password was right.
bool gleichKonstanteZeit(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    // A difference in length already makes the result unequal, but the loop still runs over the
    // longer length, with missing bytes read as 0, so the time depends only on that length.
    unsigned char unterschied = x.size() == y.size() ? 0 : 1;
    const qsizetype n = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char cx = i < x.size() ? static_cast<unsigned char>(x[i]) : 0;
        const unsigned char cy = i < y.size() ? static_cast<unsigned char>(y[i]) : 0;
        // Differences are OR-ed together instead of returned at once; one differing byte anywhere
        // leaves a nonzero value.
        unterschied |= cx ^ cy;
    }
    return unterschied == 0;
}

struct Zeile {
    bool gefunden = false;
    QString name; // as stored
    bool administrator = false;
    // Empty when the Passwort column is NULL.
    QString hash;
};

// The name is trimmed and both sides are lowered, so " administrator " finds "Administrator"; if
// several rows match, only the first is used.
Zeile anwenderLesen(data::Verbindung& v, const QString& name)
{
    const data::Ergebnis e = v.Abfragen(
        QStringLiteral("SELECT Anwender, AdminRechte, Passwort FROM Anwender WHERE lower(Anwender) = lower(:name)"),
        {{QStringLiteral("name"), name.trimmed()}});
    if (e.zeilen.empty())
        return {};
    const auto& z = e.zeilen.front();
    return {
        true, z[0].alsText(), !z[1].istNull() && z[1].alsGanzzahl() != 0, z[2].istNull() ? QString() : z[2].alsText()};
}

// Counts the administrators other than `name`, ignoring case; 0 means `name` is the last one.
qint64 andereAdministratoren(data::Verbindung& v, const QString& name)
{
    return v
        .Abfragen(QStringLiteral("SELECT COUNT(*) FROM Anwender WHERE AdminRechte <> 0 "
                                 "AND lower(Anwender) <> lower(:name)"),
            {{QStringLiteral("name"), name}})
        .zeilen.at(0)
        .at(0)
        .alsGanzzahl();
}

} // namespace

QString AnwenderMeldung(AnwenderErgebnis ergebnis)
{
    switch (ergebnis) {
    case AnwenderErgebnis::EingabeUngueltig:
        return QStringLiteral("Ihre Eingabe ist ungültig. Wiederholen Sie den Vorgang!");
    case AnwenderErgebnis::KeineRechte:
        return QStringLiteral(
            "Nur ein Administrator kann Anwender anlegen, löschen oder Administratorrechte vergeben.");
    case AnwenderErgebnis::AdministratorGeschuetzt:
        return QStringLiteral("Der Administrator kann nicht gelöscht werden");
    case AnwenderErgebnis::EigenerAnwender:
        return QStringLiteral("Der angemeldete Anwender kann sich nicht selbst löschen.");
    case AnwenderErgebnis::LetzterAdministrator:
        return QStringLiteral("Es muss mindestens ein Anwender mit Administratorrechten bleiben.");
    // Success has no refusal text, so both cases fall through to the empty string.
    case AnwenderErgebnis::Gespeichert:
    case AnwenderErgebnis::Geloescht:
        break;
    }
    return {};
}

bool AnwenderLoeschbar(const AngemeldeterAnwender& angemeldet, const QString& name)
{
    // A blank name is never deletable, besides the two names the header rules out.
    return !name.trimmed().isEmpty() && !gleicherName(name, angemeldet.name) && !gleicherName(name, Administrator);
}

AnwenderErgebnis AnwenderSpeichern(data::Verbindung& v, const AngemeldeterAnwender& angemeldet, const QString& name,
    const QString& kennwort, bool administrator, const QDate& heute)
{
    // Only the name is trimmed for this test, so a password made of blanks is accepted.
    if (name.trimmed().isEmpty() || kennwort.isEmpty())
        return AnwenderErgebnis::EingabeUngueltig;
    // A restricted user passes only when saving his own name without administrator rights;
    // granting rights or touching another name is refused.
    if (!angemeldet.administrator && (administrator || !gleicherName(name, angemeldet.name)))
        return AnwenderErgebnis::KeineRechte;

    // The check for remaining administrators and the write run in the same transaction, so the
    // count is read where the change is made.
    data::Transaktion t(v, true);
    const Zeile vorhanden = anwenderLesen(v, name);
    // Example: only "Administrator" has rights and is saved with administrator = false; the count
    // of others is 0, so the save is refused.
    if (vorhanden.gefunden && vorhanden.administrator && !administrator && andereAdministratoren(v, name) == 0)
        return AnwenderErgebnis::LetzterAdministrator;
    const QString hash = core::KennwortHashBilden(kennwort);
    if (vorhanden.gefunden) {
        // The WHERE uses the spelling read from the table, so the stored name keeps its letter
        // case.
        v.Ausfuehren(QStringLiteral("UPDATE Anwender SET Passwort = :hash, AdminRechte = :rechte, "
                                    "DatumAenderung = :heute, AenderungsAnwender = :von WHERE Anwender = :name"),
            {{QStringLiteral("hash"), hash}, {QStringLiteral("rechte"), administrator ? 1 : 0},
                {QStringLiteral("heute"), heute}, {QStringLiteral("von"), angemeldet.name},
                {QStringLiteral("name"), vorhanden.name}});
    } else {
        // A new user is stored under the trimmed name.
        v.Ausfuehren(QStringLiteral("INSERT INTO Anwender (Anwender, Passwort, AdminRechte, DatumAnlage, "
                                    "AenderungsAnwender) VALUES (:name, :hash, :rechte, :heute, :von)"),
            {{QStringLiteral("name"), name.trimmed()}, {QStringLiteral("hash"), hash},
                {QStringLiteral("rechte"), administrator ? 1 : 0}, {QStringLiteral("heute"), heute},
                {QStringLiteral("von"), angemeldet.name}});
    }
    t.Commit();
    return AnwenderErgebnis::Gespeichert;
}

AnwenderErgebnis AnwenderLoeschen(data::Verbindung& v, const AngemeldeterAnwender& angemeldet, const QString& name)
{
    if (!angemeldet.administrator)
        return AnwenderErgebnis::KeineRechte;
    // Rights are checked before the protected name, so a restricted user always gets KeineRechte.
    if (gleicherName(name, Administrator))
        return AnwenderErgebnis::AdministratorGeschuetzt;
    if (gleicherName(name, angemeldet.name))
        return AnwenderErgebnis::EigenerAnwender;
    data::Transaktion t(v, true);
    const Zeile vorhanden = anwenderLesen(v, name);
    // The last-administrator rule applies only to a row that was found; a missing name goes on to
    // a DELETE that matches nothing and still reports Geloescht.
    if (vorhanden.gefunden && vorhanden.administrator && andereAdministratoren(v, name) == 0)
        return AnwenderErgebnis::LetzterAdministrator;
    v.Ausfuehren(QStringLiteral("DELETE FROM Anwender WHERE lower(Anwender) = lower(:name)"),
        {{QStringLiteral("name"), name.trimmed()}});
    t.Commit();
    return AnwenderErgebnis::Geloescht;
}

bool EntsperrenPruefen(data::Verbindung& v, const QString& angemeldeterName, const QString& anmeldeKennwort,
    const QString& name, const QString& kennwort)
{
    // Both comparisons always run, so a refusal takes as long whichever part was wrong.
    const bool eigenerName = gleichKonstanteZeit(name, angemeldeterName);
    const bool eigenesKennwort = gleichKonstanteZeit(kennwort, anmeldeKennwort);
    if (eigenerName && eigenesKennwort)
        return true;
    // Another spelling of the own name is no way around the exact comparison above.
    if (!gleicherName(name, angemeldeterName)) {
        // The signed-in user's own row is never used here, so an administrator who is signed in
        // unlocks only with the password typed at sign-in.
        const Zeile z = anwenderLesen(v, name);
        if (z.gefunden && z.administrator && core::KennwortPruefen(z.hash, kennwort))
            return true;
    }
    // The log entry names the attempted user but never a password.
    core::FehlerProtokollieren(v.quelle(), 0, QStringLiteral("Entsperren abgelehnt"),
        QStringLiteral("Programmsperre: Entsperren mit dem Namen \"%1\" abgelehnt").arg(name),
        QStringLiteral("EntsperrenPruefen"), QDateTime::currentDateTime(), angemeldeterName);
    return false;
}

bool EntsperrenPruefen(const data::Datenquelle& quelle, const QString& angemeldeterName, const QString& anmeldeKennwort,
    const QString& name, const QString& kennwort)
{
    // Repeats the own-password check so that this case needs no connection at all.
    const bool eigenerName = gleichKonstanteZeit(name, angemeldeterName);
    const bool eigenesKennwort = gleichKonstanteZeit(kennwort, anmeldeKennwort);
    if (eigenerName && eigenesKennwort)
        return true;
    try {
        data::Verbindung v(quelle);
        return EntsperrenPruefen(v, angemeldeterName, anmeldeKennwort, name, kennwort);
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(
            quelle, f, QStringLiteral("Entsperren abgelehnt"), QStringLiteral("EntsperrenPruefen"), angemeldeterName);
        return false;
    }
}

} // namespace korvella::admin
