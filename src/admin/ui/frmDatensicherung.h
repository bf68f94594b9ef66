#pragma once

#include "admin/BackupSenden.h"
#include "core/Programmordner.h"
#include "core/ui/OrdnerWaehlen.h"
#include "data/Datenquelle.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvella::admin {

struct SicherungsfensterUmgebung {
    core::Programmordner ordner;
    data::Datenquelle quelle;
    QString anwender; // the signed-in user
    QString hauptfenstertitel; // the main window's caption, named in the backup mail
    core::Ordnerwahl ordnerwahl = core::OrdnerWaehlen;
    std::function<Absenderinformationen()> absender = AbsenderinformationenErmitteln;
};

// "Datensicherung": compacts and backs up the database into Backup/, optionally copies the backup
// into a chosen folder and mails it to the backup service.
class frmDatensicherung : public QWidget {
    Q_OBJECT
public:
    explicit frmDatensicherung(SicherungsfensterUmgebung umgebung, QWidget* eltern = nullptr);

private:
    QString backupOrdner() const;
    void nurSichern();
    void kopierenWaehlen();
    void durchfuehren();
    void senden(const QString& datei);

    SicherungsfensterUmgebung m_u;
    QLabel* m_hinweis = nullptr;
    QRadioButton* m_nur = nullptr;
    QRadioButton* m_kopieren = nullptr;
    QLineEdit* m_ziel = nullptr;
    QCheckBox* m_cloud = nullptr;
    QLabel* m_senden = nullptr;
    QPushButton* m_durchfuehren = nullptr;
};

inline const QString SicherungStartText = QStringLiteral("Klicken Sie auf Durchführen, um die Datenbank zu sichern.");
inline const QString SicherungsmailNichtErreichtMeldung
    = QStringLiteral("Der Mailserver wurde nicht erreicht; die Sicherung wurde nicht versendet.\r\n");

} // namespace korvella::admin
