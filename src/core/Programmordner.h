#pragma once

#include "data/Datenquelle.h"

#include <QString>
#include <QVariant>

namespace korvella::core {

// Fixed at start-up, never changed.
inline const QString Programmtitel = QStringLiteral("Korvella 2015");
inline const QString Meldungstitel = QStringLiteral("Korvella 2015 ");
// The database password an installation starts with; kept in korvella.ini, [Datenbank] Kennwort.
inline const QString StandardDatenbankKennwort = QStringLiteral("qtz#Kolibrinest#RW");
// The route planner the web window opens postal addresses with; korvella.ini, [Karte] Host.
inline const QString StandardKartenHost = QStringLiteral("https://www.google.com");

// The program folder: the data root with DB/, Backup/, Schriftverkehr/, Hilfe/, Datenaustausch/
// and korvella.ini.
class Programmordner {
public:
    explicit Programmordner(const QString& wurzel);

    // --datadir, else $KORVELLA_HOME, else $XDG_DATA_HOME/korvella (~/.local/share/korvella).
    static Programmordner ermitteln(const QString& datadirArgument = {});

    const QString& wurzel() const { return m_wurzel; }
    QString pfad(const QString& relativ) const;
    QString datenbankPfad() const { return pfad(QStringLiteral("DB/Daten.db")); }
    QString iniPfad() const { return pfad(QStringLiteral("korvella.ini")); }
    QString backupOrdner() const { return pfad(QStringLiteral("Backup")); }
    QString schriftverkehrOrdner() const { return pfad(QStringLiteral("Schriftverkehr")); }
    QString hilfeOrdner() const { return pfad(QStringLiteral("Hilfe")); }
    QString datenaustauschOrdner() const { return pfad(QStringLiteral("Datenaustausch")); }

private:
    QString m_wurzel;
};

// Installation settings in korvella.ini (mode 0600: it holds the database and server passwords).
class Installationseinstellungen {
public:
    explicit Installationseinstellungen(const Programmordner& ordner);

    QVariant wert(const QString& schluessel, const QVariant& vorgabe = {}) const;
    // Writes the value and keeps the file readable by its owner only.
    void setzeWert(const QString& schluessel, const QVariant& wert);
    void entfernen(const QString& schluessel);

    QString datenbankKennwort() const;
    // Scheme and host (optionally a path) of the map service.
    QString kartenHost() const;
    // The database this installation works on: the embedded file, or the linked server.
    data::Datenquelle datenquelle() const;

private:
    QString m_pfad;
    Programmordner m_ordner;
};

} // namespace korvella::core
