#pragma once

#include "core/Auswahlliste.h"
#include "core/Betrag.h"

#include "data/Datenquelle.h"

#include <QDate>
#include <QList>
#include <QString>

namespace korvella::members {

// The open ends of the entry-date range of the commission window.
inline const QDate ProvisionOffenVon(1980, 1, 1);
inline const QDate ProvisionOffenBis(2999, 1, 1);
// The first item of the staff list: every staff member of the association.
inline const QString AllePersonal = QStringLiteral("*");
inline const QString AlleAnzeigen = QStringLiteral("Alle Anzeigen");

// The default range of the commission window: the first day of the month of `heute` up to the
// first day of the following month (1 January of the next year in December).
struct Zeitraum {
    QDate von;
    QDate bis;
};
Zeitraum ProvisionsZeitraum(const QDate& heute);

// The staff of the association who earn commission: not blocked and with a rate other than 0,
// after "*" / "Alle Anzeigen". Columns "ID" (550 twips) and "Name" (1500), the name shown as
// name and first name. Failures are logged ("Fehler beim anzeigen der PersonalID") and give the
// list as far as it was filled.
core::Auswahlliste ProvisionsPersonalAnzeigen(
    const data::Datenquelle& quelle, const QString& anwender, qint32 firmenID);

// One recruited member of the commission list.
struct Provisionszeile {
    qint64 mitgliederID = 0;
    QDate auftragsDatum; // invalid when the member has no entry date
    QString anrede;
    QString name;
    QString vorname;
    QString plz;
    QString ort;
    core::Betrag betrag; // the member's yearly amount
};

// What "&Aktualisieren" computes: the members, the total of their yearly amounts and the
// commission at the rate of the first row, applied to the whole total.
struct Provisionsergebnis {
    QList<Provisionszeile> zeilen;
    double satz = 0; // percent; 0 without rows or when the first row has no rate
    core::Betrag gesamt;
    core::Betrag provision;
};

// Runs qryprmMitgliederStatistikAktive for the association, the staff member ("*" for all) and
// the entry dates (an invalid date stands for the open end of its side). Failures reach the
// caller as DbFehler.
Provisionsergebnis ProvisionBerechnen(
    const data::Datenquelle& quelle, qint32 firmenID, const QString& personalID, const QDate& von, const QDate& bis);

// "Provision-Gesamt ( 8,5% ):" for the rate of a computation.
QString ProvisionsBeschriftung(double satz);

} // namespace korvella::members
