#pragma once

// The member register of the statistics, overview and dunning-list tests: association 1 with
// members of every status recorded on chosen days, one member of association 2, and two debit
// runs (a SEPA run and one of the older format) with returned debits.

#include "members/MitgliederTestdaten.h"

#include "data/Verbindung.h"

#include <QDateTime>

namespace korvella::test {

struct StatistikMitglied {
    int nummer;
    int personal;
    const char* name;
    int status;
    QDateTime erfasst;
};

// 101 Erfasst, 102 Anschreiben zugestellt, 103 Bankeinzug, 104 and 105 cancelled, 106 blocked,
// 107 terminated (all association 1), 108 of association 2. Member 101 has no interval, no
// salutation and 1234.50 € a month.
inline const StatistikMitglied StatistikMitglieder[] = {
    {101, 1, "Adler", 10, QDateTime(QDate(2024, 1, 10), QTime(9, 0))},
    {102, 2, "Berger", 20, QDateTime(QDate(2024, 2, 15), QTime(10, 0))},
    {103, 1, "Claus", 30, QDateTime(QDate(2024, 3, 1), QTime(8, 0))},
    {104, 1, "Dietz", 150, QDateTime(QDate(2024, 1, 20), QTime(11, 0))},
    {105, 2, "Ebert", 150, QDateTime(QDate(2024, 2, 20), QTime(11, 0))},
    {106, 1, "Fink", 190, QDateTime(QDate(2024, 1, 5), QTime(11, 0))},
    {107, 1, "Graf", 200, QDateTime(QDate(2024, 1, 25), QTime(11, 0))},
    {108, 3, "Haas", 10, QDateTime(QDate(2024, 1, 12), QTime(11, 0))},
};

inline void statistikBestandAnlegen(data::Verbindung& v)
{
    verbaendeAnlegen(v);
    for (const StatistikMitglied& m : StatistikMitglieder) {
        mitgliedAnlegen(v, m.nummer, m.personal, QString::fromUtf8(m.name), QStringLiteral("Eva"), m.status);
        v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET DatumAnlage = :d, Austrittsdatum = :aus "
                                    "WHERE MitgliederID = :m"),
            {{QStringLiteral("d"), m.erfasst},
                {QStringLiteral("aus"), m.status >= 150 ? data::Wert(QDate(2024, 6, 30)) : data::Wert()},
                {QStringLiteral("m"), m.nummer}});
    }
    v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET EinzugsID = NULL, AnredeID = NULL, "
                                "Mitgliedsbetrag = 1234.5 WHERE MitgliederID = 101"));
}

// Run 7 (SEPA, 05.03.2024): 101 returned at level 1 (25,50 €), 102 at level 2 (1.234,50 €),
// 103 collected. Run 8 (older format, 05.04.2024): 104 returned without a level (10,00 €), and
// member 999, long gone, at level 3 (5,00 €).
inline void mahnlaeufeAnlegen(data::Verbindung& v)
{
    const auto lauf = [&v](int dta, int sepa, const QDate& datum) {
        v.Ausfuehren(QStringLiteral("INSERT INTO DTA_Archiv (DTAIndex, FirmenID, FirmenIDExtern, Art, SEPAJN, "
                                    "DatumAnlage) VALUES (:d, 1, 1, 'L', :s, :datum)"),
            {{QStringLiteral("d"), dta}, {QStringLiteral("s"), sepa}, {QStringLiteral("datum"), datum}});
    };
    lauf(7, 1, QDate(2024, 3, 5));
    lauf(8, 0, QDate(2024, 4, 5));
    const auto zeile = [&v](int dta, int mitglied, int zurueck, double betrag, const data::Wert& stufe) {
        v.Ausfuehren(QStringLiteral("INSERT INTO tblDaten (DTAIndex, Art, MitgliederID, Empfaenger, Betrag, "
                                    "RueckbuchungJN, RueckbuchungsBetrag, ZusatzBetrag, MahnungJN, Stufe) VALUES "
                                    "(:d, 'L', :m, 'ALT EMPFAENGER', :b, :r, :b, 3.5, :r, :s)"),
            {{QStringLiteral("d"), dta}, {QStringLiteral("m"), mitglied}, {QStringLiteral("b"), betrag},
                {QStringLiteral("r"), zurueck}, {QStringLiteral("s"), stufe}});
    };
    zeile(7, 101, 1, 25.5, QStringLiteral("Stufe 1"));
    zeile(7, 102, 1, 1234.5, QStringLiteral("Stufe 2"));
    zeile(7, 103, 0, 12.5, data::Wert());
    zeile(8, 104, 1, 10.0, data::Wert());
    zeile(8, 999, 1, 5.0, QStringLiteral("Stufe 3"));
}

} // namespace korvella::test
