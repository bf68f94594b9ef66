/*
 * Declares the link window. All its slots write the one target field m_ziel, whose emptiness alone
 * controls OK. The message texts after the class are shown by the window's methods after linking
 * or on failure.
 */
#pragma once

#include "core/ui/OrdnerWaehlen.h"

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace korvella::admin {

// "Datenverknüpfung [Client]": points this workstation at the shared data, either a database
// server or the Daten.db of another installation in a shared folder. `beimStart`: opened because
// the start-up found no usable database; closing then asks for a restart.
class frmDatenverknuepfung : public QWidget {
    Q_OBJECT
public:
    // The folder chooser can be swapped in, for example to answer without a dialog.
    frmDatenverknuepfung(const core::Programmordner& ordner, bool beimStart,
        core::Ordnerwahl ordnerwahl = core::OrdnerWaehlen, QWidget* eltern = nullptr);

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void verknuepfungZeigen();
    void zielartGewechselt();
    void serverGeaendert();
    void ordnerWaehlen();
    void verknuepfen();
    bool serverGewaehlt() const;
    QString serverUrl() const;

    core::Programmordner m_ordner;
    bool m_beimStart = false;
    core::Ordnerwahl m_ordnerwahl;
    QLineEdit* m_lokal = nullptr;
    // Holds either the server URL or the path of the database file, depending on the chosen
    // option.
    QLineEdit* m_ziel = nullptr;
    QPushButton* m_daten = nullptr;
    QRadioButton* m_dateiziel = nullptr;
    QRadioButton* m_serverziel = nullptr;
    QLineEdit* m_rechner = nullptr;
    QSpinBox* m_port = nullptr;
    QLineEdit* m_datenbank = nullptr;
    QLineEdit* m_benutzer = nullptr;
    QLineEdit* m_kennwort = nullptr;
    QLineEdit* m_schluessel = nullptr;
    QPushButton* m_ok = nullptr;
    // The file path from settings or from the last folder chosen; it survives switching options.
    QString m_gespeicherteDatei;
    bool m_kennwortGespeichert = false;
    // Guards closeEvent so the restart notice appears once.
    bool m_geschlossen = false;
};

inline const QString VerknuepfungAktualisiertMeldung = QStringLiteral("Client-Datenbank aktualisiert.");
inline const QString NeustartMeldung = QStringLiteral("Bitte starten Sie das Programm neu ...");
inline const QString DatenbankInBenutzungMeldung
    = QStringLiteral("Die Datenbank ist von einem anderen in Benutzung und kann nicht geöffnet werden!\r\n"
                     "Bitte schließen Sie die Anwendung und versuchen Sie es erneut!");
inline const QString VerknuepfungFehlgeschlagenMeldung
    = QStringLiteral("Die Verknüpfung konnte nicht hergestellt werden; sie bleibt, wie sie war.");

} // namespace korvella::admin
