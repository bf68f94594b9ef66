#pragma once

#include <QWidget>

namespace korvella::shell {

// The picture behind the child windows: fills the main window's client area (less 200 twips on the
// right while there is room), takes the theme's colour and shows the logo in its top-right corner.
// Disabled and without a frame; it stays below every child window.
class frmBackground : public QWidget {
    Q_OBJECT
public:
    explicit frmBackground(QWidget* client);

    void farbeSetzen(const QColor& farbe);
    QColor farbe() const { return m_farbe; }
    // Follows the client area's size.
    void anpassen();
    // Where the logo is painted.
    QRect logoRechteck() const;

protected:
    void paintEvent(QPaintEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QWidget* m_client;
    QColor m_farbe;
    QPixmap m_logo;
};

} // namespace korvella::shell
