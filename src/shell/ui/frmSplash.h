#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;

namespace korvella::shell {

// The start-up picture: runs its progress bar from 0 to 6000 in steps of 100 on a 1 ms timer
// and closes itself at 6000. Borderless, centred on the screen, not movable.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    static constexpr int Ende = 6000;
    static constexpr int Schritt = 100;

    explicit frmSplash(QWidget* eltern = nullptr);

    // The status text for a progress value; below 3000 and above 1500 the text stays (null).
    static QString statusFuer(int fortschritt);

    int fortschritt() const;

protected:
    void showEvent(QShowEvent* ereignis) override;

private:
    void tick();

    QProgressBar* m_pbar = nullptr;
    QLabel* m_status = nullptr;
    QTimer m_timer;
};

} // namespace korvella::shell
