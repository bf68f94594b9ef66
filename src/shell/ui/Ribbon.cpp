/*
 * Builds a ribbon from a tab bar stacked above a page stack, where each tab key owns one page,
 * each group key one framed column on a page, and each button key one tool button in a group.
 * AddTab, AddCat and AddButton must run in that order for a given path, since each looks up its
 * parent by key and silently drops the entry when the parent is unknown or its own key is taken.
 * Leeren clears all of it. SetTheme and Refresh restyle the whole widget from one style sheet
 * built from the theme's colours.
 */
#include "Ribbon.h"

#include "shell/Themen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvella::shell {
namespace {

constexpr int Bildgroesse = 32;
constexpr int Knopfbreite = 76;

// "\r\n" is replaced first so a Windows line break becomes one blank, not two: "a\r\nb" gives "a
// b".
QString einzeilig(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

QString farbe(const QColor& c)
{
    // HexRgb gives "#rrggbb"; any alpha in the theme colour is dropped from the style sheet.
    return c.name(QColor::HexRgb);
}

} // namespace

Ribbon::Ribbon(QWidget* eltern)
    : QWidget(eltern)
{
    setObjectName(QStringLiteral("Ribbon"));
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    m_reiterleiste = new QTabBar(this);
    m_reiterleiste->setObjectName(QStringLiteral("RibbonReiter"));
    m_reiterleiste->setDrawBase(false);
    m_reiterleiste->setExpanding(false);
    m_reiterleiste->setFocusPolicy(Qt::NoFocus);
    m_seiten = new QStackedWidget(this);
    m_seiten->setObjectName(QStringLiteral("RibbonSeiten"));
    layout->addWidget(m_reiterleiste);
    layout->addWidget(m_seiten);
    // Tab index i shows page i only because AddTab appends to the tab bar, the page stack and
    // m_reiter in step; Leeren clears all three together.
    connect(m_reiterleiste, &QTabBar::currentChanged, m_seiten, &QStackedWidget::setCurrentIndex);
    // Runs Refresh, so the ribbon is styled before anything is added.
    SetTheme(ThemaSchwarz);
}

void Ribbon::Leeren()
{
    while (m_reiterleiste->count() > 0)
        m_reiterleiste->removeTab(0);
    // widget(0) returns nullptr once the stack is empty. Deleting a page also deletes its group
    // frames and buttons, which are its children.
    while (QWidget* seite = m_seiten->widget(0)) {
        m_seiten->removeWidget(seite);
        delete seite;
    }
    // The lookups are cleared only after the widgets are gone, and must be, or they would keep
    // pointers to deleted buttons and pages.
    m_reiter.clear();
    m_seitenNachReiter.clear();
    m_gruppenNachReiter.clear();
    m_gruppen.clear();
    m_knoepfe.clear();
}

void Ribbon::AddTab(const QString& schluessel, const QString& beschriftung)
{
    auto* seite = new QWidget(m_seiten);
    seite->setObjectName(schluessel);
    auto* zeile = new QHBoxLayout(seite);
    zeile->setContentsMargins(4, 4, 4, 2);
    zeile->setSpacing(4);
    // The trailing stretch keeps groups packed to the left; AddCat inserts in front of it.
    zeile->addStretch(1);
    m_seiten->addWidget(seite);
    m_reiterleiste->addTab(beschriftung);
    // A repeated key is not refused: it adds a second tab, indexOf still finds the first, and the
    // page lookup points to the newer page.
    m_reiter << schluessel;
    m_seitenNachReiter.insert(schluessel, seite);
}

void Ribbon::AddCat(const QString& schluessel, const QString& reiter, const QString& beschriftung)
{
    QWidget* seite = m_seitenNachReiter.value(reiter);
    if (!seite || m_gruppen.contains(schluessel))
        return;
    auto* rahmen = new QWidget(seite);
    rahmen->setObjectName(QStringLiteral("RibbonGruppe"));
    rahmen->setAttribute(Qt::WA_StyledBackground);
    auto* spalte = new QVBoxLayout(rahmen);
    spalte->setContentsMargins(4, 2, 4, 2);
    spalte->setSpacing(2);
    auto* knopfzeile = new QHBoxLayout;
    knopfzeile->setSpacing(2);
    spalte->addLayout(knopfzeile, 1);
    auto* titel = new QLabel(beschriftung, rahmen);
    titel->setObjectName(QStringLiteral("RibbonGruppentitel"));
    titel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    spalte->addWidget(titel);
    // The cast relies on AddTab having given each page a QHBoxLayout.
    auto* zeile = static_cast<QHBoxLayout*>(seite->layout());
    // Before the trailing stretch, so that groups line up from the left.
    zeile->insertWidget(zeile->count() - 1, rahmen);
    m_gruppen.insert(schluessel, Gruppe{reiter, beschriftung, rahmen, knopfzeile, {}});
    m_gruppenNachReiter[reiter] << schluessel;
}

void Ribbon::AddButton(
    const QString& schluessel, const QString& gruppe, const QString& beschriftung, int bild, const QString& hinweis)
{
    auto g = m_gruppen.find(gruppe);
    if (g == m_gruppen.end() || m_knoepfe.contains(schluessel))
        return;
    auto* knopf = new QToolButton(g->rahmen);
    knopf->setObjectName(schluessel);
    knopf->setText(beschriftung);
    knopf->setToolTip(einzeilig(hinweis.isEmpty() ? beschriftung : hinweis));
    knopf->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    knopf->setIconSize(QSize(Bildgroesse, Bildgroesse));
    knopf->setAutoRaise(true);
    knopf->setFocusPolicy(Qt::NoFocus);
    knopf->setMinimumWidth(Knopfbreite);
    knopf->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The picture is set only here, so SetImageList must be called before buttons are added.
    if (bild > 0 && m_bildliste)
        knopf->setIcon(m_bildliste(bild));
    g->knopfzeile->addWidget(knopf);
    g->knoepfe << schluessel;
    m_knoepfe.insert(schluessel, knopf);
    // The key and the caption are copied into the lambda, so ButtonClick carries the caption given
    // here even if the button's text is changed later.
    connect(knopf, &QToolButton::clicked, this,
        [this, schluessel, beschriftung] { Q_EMIT ButtonClick(schluessel, beschriftung); });
}

void Ribbon::SetTheme(int thema)
{
    m_thema = thema;
    Refresh();
}

QColor Ribbon::BackColor() const
{
    return FarbenFuerThema(m_thema).hintergrund;
}

void Ribbon::Refresh()
{
    const Themenfarben f = FarbenFuerThema(m_thema);
    // The seven arguments fill %1 to %7 in order; %7, the hover text colour, is white for the
    // black theme and near-black otherwise.
    const QString stil
        = QStringLiteral("#Ribbon { background: %1; }"
                         "QTabBar#RibbonReiter::tab { background: transparent; color: %3; padding: 4px 14px;"
                         " border: 1px solid transparent; border-bottom: none; margin-right: 2px; }"
                         "QTabBar#RibbonReiter::tab:selected { background: %2; border-color: %5;"
                         " border-top-left-radius: 3px; border-top-right-radius: 3px; }"
                         "QTabBar#RibbonReiter::tab:hover:!selected { background: %6; color: %7; }"
                         "QStackedWidget#RibbonSeiten { background: %2; border: 1px solid %5; }"
                         "QStackedWidget#RibbonSeiten > QWidget { background: %2; }"
                         "#RibbonGruppe { background: %2; border-right: 1px solid %5; }"
                         "QLabel#RibbonGruppentitel { color: %4; background: transparent; }"
                         "QToolButton { color: %3; background: transparent; border: 1px solid transparent;"
                         " border-radius: 3px; padding: 2px; }"
                         "QToolButton:hover { background: %6; color: %7; border-color: %5; }"
                         "QToolButton:pressed { background: %5; }")
              .arg(farbe(f.hintergrund), farbe(f.flaeche), farbe(f.text), farbe(f.gruppentitel), farbe(f.rahmen),
                  farbe(f.hervorhebung), farbe(m_thema == ThemaSchwarz ? QColor(Qt::white) : QColor(0x1a, 0x1a, 0x1a)));
    // Setting a style sheet polishes every button anew, even when it is the same sheet; buttons
    // added since are polished when they are first shown.
    if (stil != styleSheet())
        setStyleSheet(stil);
    // Invalidating the layout and calling updateGeometry make the fixed-height ribbon take its
    // height again after the style has changed padding or fonts.
    if (auto* l = layout())
        l->invalidate();
    updateGeometry();
    update();
}

QToolButton* Ribbon::knopf(const QString& schluessel) const
{
    return m_knoepfe.value(schluessel);
}

QStringList Ribbon::reiter() const
{
    return m_reiter;
}

QStringList Ribbon::gruppen(const QString& reiter) const
{
    return m_gruppenNachReiter.value(reiter);
}

QStringList Ribbon::knoepfe(const QString& gruppe) const
{
    // An unknown group gives a default Gruppe, so its button list is empty.
    return m_gruppen.value(gruppe).knoepfe;
}

QString Ribbon::beschriftung(const QString& schluessel) const
{
    // Buttons are checked first, then tabs, then groups, so a key used by a button and a group
    // returns the button's text. An unknown key ends with an empty string.
    if (const QToolButton* k = m_knoepfe.value(schluessel))
        return k->text();
    const int i = static_cast<int>(m_reiter.indexOf(schluessel));
    if (i >= 0)
        return m_reiterleiste->tabText(i);
    return m_gruppen.value(schluessel).beschriftung;
}

void Ribbon::reiterWaehlen(const QString& schluessel)
{
    const int i = static_cast<int>(m_reiter.indexOf(schluessel));
    // An unknown key leaves the current tab; a known one switches the page through the
    // currentChanged connection.
    if (i >= 0)
        m_reiterleiste->setCurrentIndex(i);
}

} // namespace korvella::shell
