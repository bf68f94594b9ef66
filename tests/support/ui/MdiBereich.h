#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>

namespace korvella::test {

// A client area as the main window hosts its child windows: window and sub-window both deleted
// on close, the window shown in its frame.
class MdiBereich {
public:
    MdiBereich()
    {
        m_bereich.resize(1000, 700);
        m_bereich.show();
    }

    QMdiSubWindow* zeigen(QWidget* fenster)
    {
        fenster->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* unter = m_bereich.addSubWindow(fenster);
        unter->setAttribute(Qt::WA_DeleteOnClose);
        fenster->show();
        m_bereich.setActiveSubWindow(unter);
        return unter;
    }

    // The frames the user sees in the area.
    int anzahl() const { return static_cast<int>(m_bereich.subWindowList().size()); }
    QMdiArea& bereich() { return m_bereich; }

private:
    QMdiArea m_bereich;
};

} // namespace korvella::test
