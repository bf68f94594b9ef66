#pragma once

#include "core/Programmordner.h"
#include "data/Datenquelle.h"

#include <QDate>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace korvella::admin {

class BlzDownload;

// What the update window works with: the program folder (address setting, BLZ.csv), the
// database, who is signed in, and the per-user setting "LastUpdate" (read and written by the
// program's settings store).
struct UpdateUmgebung {
    core::Programmordner ordner;
    data::Datenquelle quelle;
    QString anwender;
    QDate letzteAktualisierung;
    std::function<void(const QDate&)> aktualisiertSpeichern;
};

// How the window asks for a bank-code file on this computer; "" when cancelled. Tests pass their
// own answer.
using BlzDateiwahl = std::function<QString(QWidget* fenster)>;

// "Update": fetches the bank-code list from the installation's address (or takes a file the user
// chooses) and replaces the bank codes with it.
class frmUpdate : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdate(UpdateUmgebung umgebung, BlzDateiwahl dateiwahl = {}, QWidget* eltern = nullptr);
    ~frmUpdate() override;

    // Without data for this long a download is given up (milliseconds).
    void setzeZeitlimit(int millisekunden);

private:
    void herunterladen();
    void dateiWaehlen();
    void heruntergeladen(bool erfolg, const QString& meldung, const QString& technisch);
    void einspielen(const QString& datei, bool heruntergeladen);
    void beschaeftigt(bool an);
    void standZeigen();

    UpdateUmgebung m_umgebung;
    BlzDateiwahl m_dateiwahl;
    BlzDownload* m_download = nullptr;
    QLabel* m_stand = nullptr;
    QProgressBar* m_datensaetze = nullptr;
    QProgressBar* m_laeuft = nullptr;
    QPushButton* m_herunterladen = nullptr;
    QPushButton* m_datei = nullptr;
};

inline const QString BlzHerunterladenFrage = QStringLiteral("Aktuelle Bankleitzahlen herunterladen?");
inline const QString BlzInstalliertMeldung = QStringLiteral("Bankleitzahlen erfolgreich installiert!");
inline const QString BlzNichtInstalliertMeldung = QStringLiteral("Bankleitzahlen konnten nicht installiert werden!");

} // namespace korvella::admin
