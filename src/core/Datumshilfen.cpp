/*
 * Date helpers for entry forms: formatting today, completing a typed DD.MM.YYYY date, and building
 * year, month and weekday pick lists whose selection comes from the passed date. The month names
 * live in one static array that the month list and both name/number conversions read.
 */
#include "Datumshilfen.h"

#include <array>

namespace korvella::core {
namespace {

// With this key code DatumEingabeErgaenzen returns the field unchanged, so deleting back to 2 or 5
// characters does not add the dot again.
constexpr int Backspace = 8;
// Bounds of the year list; JahreAnzeigen's selection index relies on ErstesJahr being item 1,
// right after the "Alle Anzeigen" row.
constexpr int ErstesJahr = 2001;
constexpr int LetztesJahr = 2099;

// Shared by the year and month lists and by MonatsNummer, which maps exactly this text to 100.
const QString AlleAnzeigen = QStringLiteral("Alle Anzeigen");

const std::array<QString, 12>& monate()
{
    // Function-local static, built once on first use; index m-1 holds month m.
    static const std::array<QString, 12> namen{QStringLiteral("Januar"), QStringLiteral("Februar"),
        QStringLiteral("März"), QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
        QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"), QStringLiteral("Oktober"),
        QStringLiteral("November"), QStringLiteral("Dezember")};
    return namen;
}

} // namespace

QString HeuteAnzeigen(const QDate& heute)
{
    return heute.toString(QStringLiteral("dd.MM.yyyy"));
}

DatumEingabe DatumEingabeErgaenzen(int taste, const QString& text, int cursor, bool jahrhundert, const QDate& heute)
{
    DatumEingabe e{text, cursor, false};
    if (taste == Backspace)
        return e;
    // Only lengths 2 and 5 complete: "07" becomes "07." with cursor 3, and "07.03" becomes
    // "07.03.2024" when today is in 2024, with cursor 10.
    if (text.size() == 2) {
        e.text = text + u'.';
        e.cursor = 3;
        e.ergaenzt = true;
    } else if (text.size() == 5) {
        e.text = text + u'.' + (jahrhundert ? QStringLiteral("19") : QString::number(heute.year()));
        // With jahrhundert the text is "07.03.19", 8 characters, so qMin gives cursor 8 rather
        // than 10.
        e.cursor = qMin(10, static_cast<int>(e.text.size()));
        e.ergaenzt = true;
    }
    return e;
}

Auswahlliste JahreAnzeigen(const QDate& heute)
{
    Auswahlliste l;
    l.zeilen << AlleAnzeigen;
    for (int jahr = ErstesJahr; jahr <= LetztesJahr; ++jahr)
        l.zeilen << QString::number(jahr);
    // Index 0 is "Alle Anzeigen", so 2024 sits at index 24; outside 2001–2099 auswahl is left as
    // constructed.
    if (heute.year() >= ErstesJahr && heute.year() <= LetztesJahr)
        l.auswahl = heute.year() - ErstesJahr + 1;
    return l;
}

Auswahlliste MonateAnzeigen(const QDate& heute)
{
    Auswahlliste l;
    l.spalten = {{QStringLiteral("ID"), 550}, {QStringLiteral("Monat"), 1500}};
    l.gebundeneSpalte = 1;
    l.anzeigeSpalte = 2;
    l.autoVervollstaendigen = true;
    // Row 0 is the all-months row, so month m is row m and heute.month() can be used as the index
    // directly.
    l.zeilen << QStringLiteral("*\t") + AlleAnzeigen;
    for (int m = 1; m <= 12; ++m)
        l.zeilen << QString::number(m) + u'\t' + monate()[m - 1];
    l.auswahl = heute.month();
    return l;
}

int MonatsNummer(const QString& name)
{
    // MonatsName(100) yields "Alle Monate", not this text, so a number taken from here does not
    // turn back into the same text.
    if (name == AlleAnzeigen)
        return 100;
    for (int m = 1; m <= 12; ++m)
        if (name == monate()[m - 1])
            return m;
    return 0;
}

QString MonatsName(int nummer)
{
    if (nummer == 0)
        return QStringLiteral("Noch Offen");
    if (nummer == 100)
        return QStringLiteral("Alle Monate");
    if (nummer >= 1 && nummer <= 12)
        return monate()[nummer - 1];
    return {};
}

Auswahlliste WochentageAnzeigen(const QDate& heute)
{
    Auswahlliste l;
    l.zeilen = {QStringLiteral("Sonntag"), QStringLiteral("Montag"), QStringLiteral("Dienstag"),
        QStringLiteral("Mittwoch"), QStringLiteral("Donnerstag"), QStringLiteral("Freitag"), QStringLiteral("Samstag")};
    // Qt counts Monday 1 … Sunday 7; the list starts with Sunday. (A Sunday used to leave the
    // field as it was, so an invoice written on a Sunday kept a stale weekday.)
    l.auswahl = heute.dayOfWeek() % 7;
    return l;
}

} // namespace korvella::core
