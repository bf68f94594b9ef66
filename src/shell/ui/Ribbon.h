#pragma once

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace korvella::shell {

// The main window's ribbon: tabs, captioned groups and large picture buttons, in four colour
// themes. Buttons are found by their key (also their objectName).
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(QWidget* eltern = nullptr);

    // Removes every tab, group and button.
    void Leeren();
    void AddTab(const QString& schluessel, const QString& beschriftung);
    // Groups are keyed across all tabs.
    void AddCat(const QString& schluessel, const QString& reiter, const QString& beschriftung);
    // Picture 0 means no picture. Without a tool tip the caption is the tool tip; line breaks in a
    // tool tip show as blanks.
    void AddButton(const QString& schluessel, const QString& gruppe, const QString& beschriftung, int bild,
        const QString& hinweis = {});

    int Theme() const { return m_thema; }
    void SetTheme(int thema);
    // Maps picture indices to pictures.
    void SetImageList(std::function<QIcon(int)> bildliste) { m_bildliste = std::move(bildliste); }
    // Applies the theme and lays the ribbon out again.
    void Refresh();
    QColor BackColor() const;

    QToolButton* knopf(const QString& schluessel) const;
    QStringList reiter() const; // tab keys in order
    QStringList gruppen(const QString& reiter) const;
    QStringList knoepfe(const QString& gruppe) const;
    QString beschriftung(const QString& schluessel) const;
    QTabBar* reiterleiste() const { return m_reiterleiste; }
    // Brings the tab with this key to the front.
    void reiterWaehlen(const QString& schluessel);

Q_SIGNALS:
    void ButtonClick(const QString& schluessel, const QString& beschriftung);

private:
    struct Gruppe {
        QString reiter;
        QString beschriftung;
        QWidget* rahmen = nullptr;
        QHBoxLayout* knopfzeile = nullptr;
        QStringList knoepfe;
    };
    QTabBar* m_reiterleiste = nullptr;
    QStackedWidget* m_seiten = nullptr;
    QStringList m_reiter;
    QHash<QString, QWidget*> m_seitenNachReiter;
    QHash<QString, QStringList> m_gruppenNachReiter;
    QHash<QString, Gruppe> m_gruppen;
    QHash<QString, QToolButton*> m_knoepfe;
    std::function<QIcon(int)> m_bildliste;
    int m_thema = 0;
};

} // namespace korvella::shell
