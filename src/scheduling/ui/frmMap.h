#pragma once

#include "scheduling/Kartenadresse.h"

#include <QWidget>

class QComboBox;
class QPushButton;
class QTimer;

namespace korvella::scheduling {

class Browserfenster;

// "Webbrowser": shows web pages, above all the route planner for a postal address. Addresses the
// user types are kept per user in Webverlauf. The record windows open it through the window opener
// (key "frmMap", werte postcode, town, street); one window serves every address.
class frmMap : public QWidget {
    Q_OBJECT
public:
    // What the record windows pass as start kind: the text is a postal address for the map.
    static constexpr quint8 StartKarte = 0;
    // Any other start kind: the text is a web address and is opened as it is.
    static constexpr int Takt = 5; // ms

    explicit frmMap(const KartenUmgebung& umgebung, QWidget* eltern = nullptr);

    // Opens the map for a postal address (start kind 0) or a web address; `adresse` receives the
    // full web address ("" when a web address was refused). Fills the window's area of the main
    // window and shows it.
    void Aufruf(QString& adresse, quint8 startart = StartKarte);

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void oeffnen(const QUrl& adresse);
    void zeitgeber();
    void eingabeBestaetigt();
    void gehezu();
    void verlaufLoeschen();
    void verlaufFuellen();
    void platzieren();
    QString ortsname() const;
    void fehlerZeigen(const std::exception& f);
    void browserGescheitert(const QString& grund);
    void browserAbgebrochen(const QString& grund);

    KartenUmgebung m_umgebung;
    bool m_laedt = false;
    bool m_browserGemeldet = false;

    QPushButton* m_zurueck = nullptr;
    QPushButton* m_vor = nullptr;
    QPushButton* m_abbrechen = nullptr;
    QPushButton* m_aktualisieren = nullptr;
    QComboBox* m_url = nullptr;
    QPushButton* m_gehezu = nullptr;
    QPushButton* m_loeschen = nullptr;
    Browserfenster* m_browser = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace korvella::scheduling
