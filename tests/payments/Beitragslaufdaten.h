/*
 * Builds a small association for the contribution run's tests: association 1 with creditor id
 * GlaeubigerId, its default bank account, staff member 1, and one Mitgliederstamm row for each Neu
 * passed in. Neu describes one member. Its defaults make a monthly member with 10,00 contribution
 * and no fee, first collection done, due 31.01.2027, so a test only sets what it varies. reihe
 * supplies n such members for verbandAnlegen. Each member's IBAN and mandate id are derived from
 * its number, so no two members share them.
 */
#pragma once

// A small association for the contribution run's tests: its account, one staff member and the
// members given, all due on a day of January 2027.

#include "data/Verbindung.h"
#include "payments/Iban.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korvella::test::beitragslauf {

// Stored as the SepaID of association 1.
inline const QString GlaeubigerId = QStringLiteral("DE98ZZZ09999999999");

// Builds a German IBAN on bank code 37040044 with the given number as the account, so member n
// gets its own IBAN.
inline QString iban(qint64 konto)
{
    return payments::IBANBerechnen(QStringLiteral("DE"), QStringLiteral("37040044"), QString::number(konto), 8, 10);
}

struct Neu {
    qint64 id;
    double beitrag = 10;
    double gebuehr = 0;
    bool erst = true; // ErstAbbuchungJN: the first collection is done
    int einzugsId = 1; // 1 monthly, 2 quarterly
    QDate faellig = QDate(2027, 1, 31);
    // A null string stands for "Müller <id>". QString() is null, but an empty QString("") is not
    // and would be stored as it is.
    QString inhaber = {};
    // An invalid date is written as Null Austrittsdatum, so the member has not left.
    QDate austritt = {};
};

// Association 1 with its account, one staff member, and the members given.
inline void verbandAnlegen(data::Verbindung& v, const QList<Neu>& mitglieder)
{
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammExtern (FirmenID, Name, SepaID) VALUES (1, :name, :sepa)"),
        {{QStringLiteral("name"), QStringLiteral("Förderverein Nordstadt e.V.")},
            {QStringLiteral("sepa"), GlaeubigerId}});
    v.Ausfuehren(QStringLiteral("INSERT INTO FirmenstammBanken (FirmenIDExtern, StandardkontoJN, BLZ, Konto, "
                                "Bankname, BIC, Kontoinhaber, IBAN) VALUES (1, 1, '37040044', '0532013000', "
                                "'Commerzbank', 'COBADEFFXXX', 'Förderverein Nordstadt', 'DE89370400440532013000')"));
    v.Ausfuehren(
        QStringLiteral("INSERT INTO PersonalstammExtern (FirmenID, PersonalID, Name) VALUES (1, 1, 'Berater')"));
    // Every member gets staff member 1, status 10, SepaType 'FRST', the same BIC, mandate id equal
    // to its number and an issue date of 01.05.2020.
    for (const Neu& m : mitglieder) {
        v.Ausfuehren(
            QStringLiteral("INSERT INTO Mitgliederstamm (MitgliederID, PersonalID, Name, Mitgliedsbetrag, "
                           "Bearbeitungsbetrag, EinzugsID, ErstAbbuchungJN, Verarbeitungsstatus, NaechsteFaelligkeit, "
                           "Kontoinhaber, IBAN, BIC, MandatsID, AusgestelltAm, SepaType, Austrittsdatum) VALUES (:id, "
                           "1, :name, :beitrag, :gebuehr, :einzug, :erst, 10, :faellig, :inhaber, :iban, "
                           "'GENODEF1S04', :mandat, :am, 'FRST', :austritt)"),
            {{QStringLiteral("id"), m.id}, {QStringLiteral("name"), QStringLiteral("Mitglied %1").arg(m.id)},
                {QStringLiteral("beitrag"), m.beitrag}, {QStringLiteral("gebuehr"), m.gebuehr},
                {QStringLiteral("einzug"), m.einzugsId}, {QStringLiteral("erst"), m.erst},
                {QStringLiteral("faellig"), m.faellig},
                {QStringLiteral("inhaber"),
                    m.inhaber.isNull() ? QStringLiteral("Müller %1").arg(m.id) : data::Wert(m.inhaber)},
                {QStringLiteral("iban"), iban(m.id)}, {QStringLiteral("mandat"), QString::number(m.id)},
                {QStringLiteral("am"), QDate(2020, 5, 1)},
                {QStringLiteral("austritt"), m.austritt.isValid() ? data::Wert(m.austritt) : data::Wert()}});
    }
}

// Members 1 .. n due on 31 January 2027, monthly, in the query's order by number.
inline QList<Neu> reihe(int n)
{
    QList<Neu> l;
    for (int i = 1; i <= n; ++i)
        l.append(Neu{i});
    return l;
}

} // namespace korvella::test::beitragslauf
