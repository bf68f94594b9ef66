/*
 * Builds a fixed test register through the connection's Ausfuehren calls. verbaendeAnlegen inserts
 * the associations, staff, postcodes, profession and bank codes. mitgliedAnlegen adds one member
 * row that refers to those rows. neuesMitglied returns the text fields of a member as a form would
 * give them and does not touch the database. Call verbaendeAnlegen before mitgliedAnlegen, since
 * the member rows use its staff, postcode and profession numbers.
 */
#pragma once

// A small association for the member services' tests: two associations, three staff members,
// one profession, a few postcodes and bank codes, and members with chosen numbers and status.

#include "data/Verbindung.h"
#include "members/Mitgliedsfelder.h"

#include <QDate>
#include <QString>

namespace korvella::test {

// Association 1 gets staff 1 and 2, and association 2 gets staff 3; every staff row is unblocked,
// without commission and in postcode 99991.
inline void verbaendeAnlegen(data::Verbindung& v)
{
    v.Ausfuehren(QStringLiteral(
        "INSERT INTO FirmenstammExtern (FirmenID, Name, Land, SperreJN) VALUES (1, 'Verband Nord', 'DE', 0)"));
    v.Ausfuehren(QStringLiteral(
        "INSERT INTO FirmenstammExtern (FirmenID, Name, Land, SperreJN) VALUES (2, 'Verband Süd', 'DE', 0)"));
    v.Ausfuehren(QStringLiteral("INSERT INTO PLZ (plz, Ort) VALUES ('99991', 'Testhausen')"));
    v.Ausfuehren(QStringLiteral("INSERT INTO PLZ (plz, Ort) VALUES ('99992', 'Prüfdorf')"));
    // The entries are kept as narrow strings: the numbers go through toInt and the names through
    // fromUtf8, so the umlauts survive.
    const char* const personal[][3] = {{"1", "1", "Schäfer"}, {"1", "2", "Weiß"}, {"2", "3", "Müller"}};
    for (const auto& p : personal)
        v.Ausfuehren(
            QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz, Ort, SperreJN, ProvJN) "
                           "VALUES (:f, :p, :n, '99991', 'Testhausen', 0, 0)"),
            {{QStringLiteral("f"), QString::fromLatin1(p[0]).toInt()},
                {QStringLiteral("p"), QString::fromLatin1(p[1]).toInt()},
                {QStringLiteral("n"), QString::fromUtf8(p[2])}});
    v.Ausfuehren(QStringLiteral("INSERT INTO Berufe (BerufID, Berufsbezeichnung) VALUES (1, 'Tischler')"));
    // Both bank rows share the code 99912345, each with its own name and BIC.
    v.Ausfuehren(QStringLiteral("INSERT INTO BLZ (BLZ, Name, BIC) VALUES ('99912345', 'Testbank', 'TESTDEFFXXX')"));
    v.Ausfuehren(
        QStringLiteral("INSERT INTO BLZ (BLZ, Name, BIC) VALUES ('99912345', 'Testbank Filiale', 'TESTDEFF')"));
}

// One member row as the tests need it; the other columns keep their defaults.
inline void mitgliedAnlegen(data::Verbindung& v, int nr, int personal, const QString& name, const QString& vorname,
    int status, const QString& strasse = QStringLiteral("Hauptstraße 1"))
{
    // The single :seit parameter sets entry date, validity and next due date all to 1 January
    // 2024. Every row also gets the same amount 12.5, EinzugsID 1, SepaType RCUR, AnredeID 1 and
    // BerufID 1.
    v.Ausfuehren(
        QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, AnredeID, Name, Vorname, Strasse, "
                       "plz, Ort, Land, MitgliedSeit, GueltigAb, NaechsteFaelligkeit, Mitgliedsbetrag, EinzugsID, "
                       "Verarbeitungsstatus, SepaType, BerufID) VALUES (:nr, :p, 1, :n, :v, :s, '99991', "
                       "'Testhausen', 'DE', :seit, :seit, :seit, 12.5, 1, :st, 'RCUR', 1)"),
        {{QStringLiteral("nr"), nr}, {QStringLiteral("p"), personal}, {QStringLiteral("n"), name},
            {QStringLiteral("v"), vorname}, {QStringLiteral("s"), strasse}, {QStringLiteral("seit"), QDate(2024, 1, 1)},
            {QStringLiteral("st"), status}});
}

// The fields of a new member of staff member 1 of association 1 that pass every required check,
// with bank collection on.
inline members::Mitgliedsfelder neuesMitglied(const QString& nummer)
{
    members::Mitgliedsfelder f;
    f.firmenID = 1;
    f.personalID = QStringLiteral("1");
    // The member number stays text, as in the form, and is repeated in the first purpose line
    // below.
    f.mitgliederID = nummer;
    f.anredeID = QStringLiteral("2");
    f.anrede = QStringLiteral("Frau");
    f.name = QStringLiteral("Öztürk");
    f.vorname = QStringLiteral("Ayşe");
    f.strasse = QStringLiteral("Lindenweg 3");
    f.land = QStringLiteral("DE");
    f.plz = QStringLiteral("99991");
    f.ort = QStringLiteral("Testhausen");
    // Dates are text in day.month.year form and the amount uses a decimal comma, as the form
    // fields hold them.
    f.geburtsdatum = QStringLiteral("12.05.1980");
    f.mitgliedSeit = QStringLiteral("01.03.2025");
    f.erstzahlung = QStringLiteral("01.04.2025");
    f.naechsteFaelligkeit = QStringLiteral("01.07.2025");
    f.mitgliedsbetrag = QStringLiteral("12,500");
    f.einzugsID = QStringLiteral("1");
    f.berufID = QStringLiteral("1");
    f.bankeinzug = true;
    // The bank code matches the rows that verbaendeAnlegen inserts.
    f.blz = QStringLiteral("99912345");
    f.konto = QStringLiteral("1234567");
    f.kontoinhaber = QStringLiteral("Öztürk Ayşe");
    f.zweck[0] = QStringLiteral("Mitglieds-Nr: ") + nummer;
    f.zweck[1] = QStringLiteral("Beitrag bis: 01.07.2025");
    return f;
}

} // namespace korvella::test
