#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace korvella::payments {

// What the contribution window (a new run) and the run overview (a re-creation) hand to the
// SEPA run window's Aufruf. Windows of other subsystems open it through the window opener, which
// carries numbers and texts; this is the one place that says which is which.
struct SepaUebergabe {
    qint32 firmenId = 0;
    bool abbuchung = false; // "Nur Abbuchungsaufträge anzeigen"
    QString jahr = QStringLiteral("*");
    QString monat = QStringLiteral("*");
    QString verband; // association's name
    QString inhaber; // holder of the collecting account
    QString iban;
    QString bic;
    QString glaeubigerId;
    int intervall = 0; // EinzugsID of the chosen interval (0-255)
    QString bankname;
    qint64 lauf = 0; // number of an earlier run to write again; 0 for a new run
    // The ticked members by number (a new run), so that a re-sorted list sends exactly them.
    QList<qint64> mitglieder;

    // Numbers: firmenId, abbuchung (0/1), intervall, lauf, then the members.
    QList<qint64> nummern() const
    {
        QList<qint64> n{firmenId, abbuchung ? 1 : 0, intervall, lauf};
        n += mitglieder;
        return n;
    }
    // Texts: jahr, monat, verband, inhaber, iban, bic, glaeubigerId, bankname.
    QStringList werte() const { return {jahr, monat, verband, inhaber, iban, bic, glaeubigerId, bankname}; }

    static SepaUebergabe aus(const QList<qint64>& nummern, const QStringList& werte)
    {
        SepaUebergabe u;
        u.firmenId = static_cast<qint32>(nummern.value(0));
        u.abbuchung = nummern.value(1) != 0;
        u.intervall = static_cast<int>(nummern.value(2));
        u.lauf = nummern.value(3);
        u.mitglieder = nummern.mid(4);
        u.jahr = werte.value(0, QStringLiteral("*"));
        u.monat = werte.value(1, QStringLiteral("*"));
        u.verband = werte.value(2);
        u.inhaber = werte.value(3);
        u.iban = werte.value(4);
        u.bic = werte.value(5);
        u.glaeubigerId = werte.value(6);
        u.bankname = werte.value(7);
        return u;
    }
};

} // namespace korvella::payments
