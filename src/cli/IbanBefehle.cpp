// iban: computes the IBAN of a German account, as the record windows do.

#include "IbanBefehle.h"

#include "payments/Iban.h"

#include <QTextStream>

namespace korvella::cli {
namespace {

int iban(const Argumente& a)
{
    if (a.positionen.size() != 3)
        throw Abbruch(
            QStringLiteral("Aufruf: korvella-admin iban LAND BLZ KONTO (LAND darf \"\" sein, dann gilt DE)."));
    const QString ergebnis = payments::IBANBerechnen(a.positionen[0], a.positionen[1], a.positionen[2], 8, 10);
    QTextStream out(stdout);
    // An empty line keeps scripts that read one line per call in step.
    out << ergebnis << Qt::endl;
    return ergebnis.isEmpty() ? 1 : 0;
}

} // namespace

QList<Befehl> IbanBefehle()
{
    return {
        {QStringLiteral("iban"),
            QStringLiteral("iban LAND BLZ KONTO  berechnet die IBAN (leere Zeile und Rückgabewert 1, wenn keine "
                           "berechnet werden kann)"),
            {}, {}, iban},
    };
}

} // namespace korvella::cli
