#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvella::shell {

class Kennwortspeicher;
class frmMDI;
struct Programmumgebung;

// "System-Anmeldung": signs a user of the users table in. On success the sign-in state is set,
// the main window's caption names the user, the sign-in row is written and the reminder starts.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    frmLogin(Programmumgebung& umgebung, Kennwortspeicher& kennwortspeicher, frmMDI* hauptfenster,
        QWidget* eltern = nullptr);

    void reject() override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void laden();
    void anmelden();

    Programmumgebung& m_umgebung;
    Kennwortspeicher& m_speicher;
    frmMDI* m_hauptfenster;
    QComboBox* m_anwender = nullptr;
    QLineEdit* m_kennwort = nullptr;
    QLineEdit* m_computer = nullptr;
    QCheckBox* m_speichern = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_abbrechen = nullptr;
};

} // namespace korvella::shell
