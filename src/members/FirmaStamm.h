#pragma once

#include "core/Stammdaten.h"

#include "data/Wert.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace korvella::members {

// New associations take their numbers from this range.
inline const QString FirmenNummernkreis = QStringLiteral("FirmenstammIntern");
// What the logo label shows while no picture file is chosen.
inline const QString LogoPlatzhalter = QStringLiteral("Datei und Pfadangabe");
inline const QString FirmaGespeichert = QStringLiteral("Daten geändert / erfasst!");
inline const QString ProvisionVorgabe = QStringLiteral("0.00");

// How the company window saves: a new association or the one shown.
enum class Firmenvorgang { Erstellen, Bearbeiten };

// The columns the company window writes: those of its fields, then `logo`, which is held by a
// label rather than a field.
QList<core::Spalte> FirmenSpalten(QList<core::Spalte> feldspalten);

// The table of the company window: FirmenstammExtern, key FirmenID from the range above, the
// usual audit columns.
core::Stammtabelle FirmenTabelle(const QList<core::Spalte>& spalten);

// A commission rate as the window shows it: two decimals with a point ("2.50"), "0.00" for Null.
QString ProvisionAnzeigen(const data::Wert& wert);

// Saves the values of the company window (in the order of FirmenSpalten, without the logo) and
// the logo label's text into `tabelle`. Empty tax numbers and block date are stored as
// Null, and the logo as Null while the label shows LogoPlatzhalter. Erstellen draws the next
// number and makes the new row current; Bearbeiten changes the current row (3021 when there is
// none). Returns the association's number. Failures reach the caller as DbFehler.
qint32 FirmaSpeichern(core::Stammdaten& tabelle, Firmenvorgang vorgang, QList<data::Wert> werte, const QString& logo,
    const QString& anwender, const QDateTime& jetzt);

// Advice when the creditor identifier (txt(18)) is left: a German warning for an identifier whose
// characters, length or check digits are wrong; "" for an empty or sound one. Nothing is blocked.
QString GlaeubigerIdWarnung(const QString& sepaID);

} // namespace korvella::members
