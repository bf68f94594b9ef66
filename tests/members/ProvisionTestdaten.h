/*
 * Extends the member fixture with commission data. provisionAnlegen first runs verbaendeAnlegen,
 * then switches commission on for staff 1 and 2 and adds staff 4 and 5. It then inserts six
 * members whose amount and entry time are set after mitgliedAnlegen has written its defaults.
 */
#pragma once

// The commission fixture: association 1 with staff who earn commission (1 at 10 %, 2 at 8.5 %),
// one blocked (4) and one without (5); association 2 with staff 3 (no commission). Members with
// chosen yearly amounts, entry dates and status.

#include "members/MitgliederTestdaten.h"

#include <QDateTime>

namespace korvella::test {

inline void provisionAnlegen(data::Verbindung& v)
{
    verbaendeAnlegen(v);
    // Each update matches a single staff row, since PersonalID 1 and 2 occur once.
    v.Ausfuehren(QStringLiteral("UPDATE PersonalstammExtern SET ProvJN = 1, ProvSatz = 10, Vorname = 'Anna' "
                                "WHERE PersonalID = 1"));
    v.Ausfuehren(QStringLiteral("UPDATE PersonalstammExtern SET ProvJN = 1, ProvSatz = 8.5, Vorname = 'Jürgen' "
                                "WHERE PersonalID = 2"));
    // Staff 4 keeps commission at 7.5 while SperreJN 1 blocks it.
    v.Ausfuehren(QStringLiteral(
        "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz, Ort, SperreJN, ProvJN, ProvSatz) "
        "VALUES (1, 4, 'Köhler', '99991', 'Testhausen', 1, 1, 7.5)"));
    v.Ausfuehren(QStringLiteral(
        "INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name, plz, Ort, SperreJN, ProvJN, ProvSatz) "
        "VALUES (1, 5, 'Groß', '99991', 'Testhausen', 0, 0, 0)"));
    // Sets the staff range to 5, the highest staff number in the fixture.
    v.Ausfuehren(QStringLiteral("UPDATE NummernKreise SET Wert = 5 WHERE Schluessel = 'PersonalstammExtern'"));

    struct Mitglied {
        int nr;
        int personal;
        const char* name;
        double monatsbetrag;
        QDateTime erfasst;
        int status;
    };
    // Member 105 belongs to staff 3 of association 2 and 104 carries status 150. Member 106 was
    // entered in 2019, apart from the March and April 2026 entries of the rest.
    const Mitglied mitglieder[] = {
        {101, 1, "Krause", 12.5, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), 10},
        {102, 2, "Becker", 7.99, QDateTime(QDate(2026, 3, 20), QTime(16, 30)), 30},
        {103, 1, "Wagner", 20.0, QDateTime(QDate(2026, 4, 1), QTime(8, 0)), 20},
        {104, 1, "Storniert", 5.0, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), 150},
        {105, 3, "Süd", 10.0, QDateTime(QDate(2026, 3, 11), QTime(9, 0)), 10},
        {106, 2, "Altmann", 3.33, QDateTime(QDate(2019, 6, 1), QTime(12, 0)), 10},
    };
    for (const Mitglied& m : mitglieder) {
        mitgliedAnlegen(v, m.nr, m.personal, QString::fromUtf8(m.name), QStringLiteral("Eva"), m.status);
        // Overwrites the 12.5 that mitgliedAnlegen stores and adds DatumAnlage, which that
        // function does not write.
        v.Ausfuehren(QStringLiteral("UPDATE Mitgliederstamm SET Mitgliedsbetrag = :b, DatumAnlage = :d "
                                    "WHERE MitgliederID = :nr"),
            {{QStringLiteral("b"), m.monatsbetrag}, {QStringLiteral("d"), m.erfasst}, {QStringLiteral("nr"), m.nr}});
    }
}

} // namespace korvella::test
