/*
 * Small shared helpers: the table name for a company kind, the text a list shows for a stored
 * value, and the DbFehler raised when a look-up finds no row.
 */
#include "Datenhilfen.h"

#include "data/DbFehler.h"

#include <QLocale>

#include <stdexcept>

namespace korvella::core {

QString FirmenTabelle(int art)
{
    if (art == 1)
        return QStringLiteral("FirmenstammIntern");
    if (art == 2)
        return QStringLiteral("FirmenstammExtern");
    throw std::invalid_argument(QStringLiteral("Unbekannte Firmenart %1").arg(art).toStdString());
}

QString ListenText(const data::Wert& wert)
{
    switch (wert.typ()) {
    case data::Wert::Typ::Zahl: {
        // The German locale supplies the decimal comma, and 'g' with 15 significant digits drops
        // trailing zeros, so 1234.5 shows as "1234,5" and 3.0 as "3".
        QLocale deutsch(QLocale::German, QLocale::Germany);
        deutsch.setNumberOptions(QLocale::OmitGroupSeparator);
        return deutsch.toString(wert.alsZahl(), 'g', 15);
    }
    case data::Wert::Typ::Datum:
        return wert.alsDatum().toString(QStringLiteral("dd.MM.yyyy"));
    case data::Wert::Typ::DatumZeit:
        return wert.alsDatumZeit().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    // Every other type, Null included, goes through alsText.
    default:
        return wert.alsText();
    }
}

void KeinDatensatz(const QString& vorgang, const QString& tabelle)
{
    // The message text is fixed; `vorgang` and `tabelle` travel with the error to identify the
    // failing call.
    throw data::DbFehler(
        data::fehlernr::KeinAktuellerDatensatz, QStringLiteral("Kein aktueller Datensatz."), vorgang, tabelle);
}

} // namespace korvella::core
