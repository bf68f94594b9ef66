#pragma once

#include "data/Datenquelle.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

namespace korvella::core {

// Fixed at start-up, never changed.
inline const QString Programmtitel = QStringLiteral("Korvella 2015");
inline const QString Meldungstitel = QStringLiteral("Korvella 2015 ");
// The database password of data roots made before each root got a random one of its own: still
// used to open a root whose korvella.ini names none ([Datenbank] Kennwort).
inline const QString StandardDatenbankKennwort = QStringLiteral("qtz#Kolibrinest#RW");
// The route planner the web window opens postal addresses with; korvella.ini, [Karte] Host.
inline const QString StandardKartenHost = QStringLiteral("https://www.google.com");

// Files a process of this program creates are private to its account (umask 077). Called by
// both programs first thing; a Programmordner sets it too, so every process that touches a data
// root keeps what it creates there to itself.
void PrivateDateirechteSetzen();

// A fresh random password for a new database: 32 random bytes, Base64 without padding.
QString NeuesDatenbankKennwort();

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

    // Takes the rights of group and others away from the data root and everything in it
    // (symbolic links and other accounts' files are left as they are). Returns a German note for
    // the user naming what was opened up, "" when everything was private already.
    QString rechteSichern() const;

private:
    QString m_wurzel;
};

// korvella.ini could not be written; the file is as it was. The text is German.
struct EinstellungsFehler : std::runtime_error {
    explicit EinstellungsFehler(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

// Installation settings in korvella.ini (mode 0600: it holds the database and server passwords).
class Installationseinstellungen {
public:
    explicit Installationseinstellungen(const Programmordner& ordner);

    QVariant wert(const QString& schluessel, const QVariant& vorgabe = {}) const;
    // Every change is written as a new file beside the old one (mode 0600, flushed to disk) that
    // then replaces it, so the file is either old or new. Throws EinstellungsFehler when it cannot
    // be written.
    void setzeWert(const QString& schluessel, const QVariant& wert);
    void entfernen(const QString& schluessel);
    // Several changes in one write: all of them or none.
    void aendern(const QList<QPair<QString, QVariant>>& setzen, const QStringList& entfernen = {});

    // [Datenbank] Kennwort, else StandardDatenbankKennwort.
    QString datenbankKennwort() const;
    // Scheme and host (optionally a path) of the map service.
    QString kartenHost() const;
    // The place written into the invoice appointments ([Kalender] Ort), "" when none is set.
    QString terminOrt() const;
    // The database this installation works on: the embedded file, a linked database file (with
    // [Server] Kennwort as its password when set) or the linked server.
    data::Datenquelle datenquelle() const;

private:
    QString m_pfad;
    Programmordner m_ordner;
};

} // namespace korvella::core
