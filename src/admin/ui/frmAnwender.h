/*
 * Declares the user form described by its class comment, together with the message texts it shows.
 * The form holds its own copies of the data source and the signed-in user. The widgets are created
 * in the constructor with the form as their Qt parent. The texts are inline constants, so every
 * file that includes this header uses the same values.
 */
#pragma once

#include "admin/Anwenderverwaltung.h"
#include "data/Datenquelle.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvella::admin {

// "Anwender hinzufügen & ändern": adds, changes and deletes users. An administrator manages every
// user; a restricted user gets only his own name, to change his password.
class frmAnwender : public QWidget {
    Q_OBJECT
public:
    frmAnwender(const data::Datenquelle& quelle, const AngemeldeterAnwender& angemeldet, QWidget* eltern = nullptr);

protected:
    // Watches focus loss on the name combo so that leaving a typed name triggers verlassen.
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void listeFuellen();
    void gewaehlt(int index);
    void verlassen();
    void speichern();
    void loeschen();
    void fehlschlag(
        const std::exception& fehler, const QString& beschreibung, const QString& funktionsname, const QString& text);

    data::Datenquelle m_quelle;
    // Copy of the signed-in user; its administrator flag decides what the list offers and which
    // controls are enabled.
    AngemeldeterAnwender m_angemeldet;
    QComboBox* m_anwender = nullptr;
    QLineEdit* m_kennwort = nullptr;
    QRadioButton* m_eingeschraenkt = nullptr;
    QRadioButton* m_administrator = nullptr;
    QButtonGroup* m_rechte = nullptr;
    QPushButton* m_speichern = nullptr;
    QPushButton* m_loeschen = nullptr;
    // True only while the administrator warning from verlassen is on screen.
    bool m_meldungOffen = false;
};

inline const QString AnwenderEingabeUngueltigMeldung
    = QStringLiteral("Ihre Eingabe ist ungültig. Wiederholen Sie den Vorgang!");
inline const QString AnwenderGespeichertMeldung
    = QStringLiteral("Anwenderrechte geändert!\r\nÄnderungen werden erst nach dem nächsten Programmstart wirksam");
inline const QString AnwenderLoeschenFrage
    = QStringLiteral("Soll der Anwender wirklich aus dem System gelöscht werden?");
inline const QString AnwenderGeloeschtMeldung = QStringLiteral("Anwender wurde gelöscht!");
inline const QString AdministratorNichtLoeschbarMeldung
    = QStringLiteral("Der Administrator kann nicht gelöscht werden");

} // namespace korvella::admin
