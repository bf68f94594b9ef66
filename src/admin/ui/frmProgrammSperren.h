#pragma once

#include "data/Datenquelle.h"

#include <QDialog>
#include <QPoint>

class QLineEdit;
class QPushButton;

namespace korvella::admin {

// "Programm gesperrt": locks the whole program until the signed-in user types the password of the
// sign-in again (or an administrator his own name and password). It cannot be closed, moved or
// escaped; exec() returns once it is unlocked.
class frmProgrammSperren : public QDialog {
    Q_OBJECT
public:
    // `anmeldeKennwort` is the password as typed at sign-in.
    frmProgrammSperren(const data::Datenquelle& quelle, const QString& anwender, const QString& anmeldeKennwort,
        QWidget* eltern = nullptr);

    bool entsperrt() const { return m_entsperrt; }

    // Escape does nothing: only the password ends the lock.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    void moveEvent(QMoveEvent* ereignis) override;
    void showEvent(QShowEvent* ereignis) override;

private:
    void entsperren();

    data::Datenquelle m_quelle;
    QString m_anwender;
    QString m_anmeldeKennwort;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_kennwort = nullptr;
    QPushButton* m_entsperren = nullptr;
    bool m_entsperrt = false;
    bool m_platziert = false;
    QPoint m_position;
};

inline const QString EntsperrenUngueltigMeldung = QStringLiteral("Benutzername und Kennwort ungültig!");

} // namespace korvella::admin
