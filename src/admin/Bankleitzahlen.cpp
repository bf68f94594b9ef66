#include "Bankleitzahlen.h"

#include "data/DbFehler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace korvella::admin {

QString BundesbankDateiFinden()
{
    const QDir dir(QStringLiteral("/usr/share/ktoblzcheck"));
    const QStringList dateien = dir.entryList({QStringLiteral("blz_*.txt")}, QDir::Files, QDir::Name);
    return dateien.isEmpty() ? QString() : dir.filePath(dateien.last());
}

int BankleitzahlenEinlesen(data::Verbindung& v, const QString& datei, const QString& anwender)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        throw data::DbFehler(data::fehlernr::DateiNichtGefunden,
            QStringLiteral("Die Bankleitzahlendatei kann nicht gelesen werden: %1").arg(datei),
            QStringLiteral("BankleitzahlenEinlesen"), QStringLiteral("BLZ"));
    auto einfuegen = v.Vorbereiten(QStringLiteral(
        "INSERT INTO BLZ (BLZ, Name, plz, Ort, BIC, PAN, DatumAnlage, Anwender) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime jetzt = QDateTime::currentDateTime();
    int anzahl = 0;
    while (!f.atEnd()) {
        const QString zeile = QString::fromLatin1(f.readLine());
        // Layout: BLZ 1-8, Merkmal 9, Bezeichnung 10-67, PLZ 68-72, Ort 73-107, Kurzbezeichnung
        // 108-134, PAN 135-139, BIC 140-150.
        if (zeile.size() < 150)
            continue;
        const auto feld = [&](int von, int laenge) { return zeile.mid(von - 1, laenge).trimmed(); };
        einfuegen->ausfuehren({{{}, feld(1, 8)}, {{}, feld(10, 58)}, {{}, feld(68, 5)}, {{}, feld(73, 35)},
            {{}, feld(140, 11)}, {{}, feld(135, 5)}, {{}, jetzt}, {{}, anwender}});
        ++anzahl;
    }
    return anzahl;
}

} // namespace korvella::admin
