#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace korvella::shell {

// "Fortschritt": a progress bar and a status line for a long run. No close box; the caller
// closes it when done.
class frmProgress : public QWidget {
    Q_OBJECT
public:
    explicit frmProgress(QWidget* eltern = nullptr);

    QProgressBar* PBar() const { return m_pbar; }
    QLabel* lblStatus() const { return m_status; }

    void bereichSetzen(int von, int bis);
    void wertSetzen(int wert);
    void statusSetzen(const QString& text);

private:
    QProgressBar* m_pbar = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace korvella::shell
