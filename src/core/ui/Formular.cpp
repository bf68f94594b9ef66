#include "Formular.h"

#include "Feldstil.h"
#include "Statusleiste.h"
#include "Textfeld.h"
#include "core/Twips.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

namespace korvella::core {
namespace {

const int Versatz = TwipsZuPixel(200);

// Text fields in the program's sense; the edit line inside a combo or spin box belongs to it.
bool istTextfeld(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w))
        return !qobject_cast<QComboBox*>(w->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
        || qobject_cast<QAbstractSpinBox*>(w);
}

QString hinweisFuer(Textfeld::Art art)
{
    switch (art) {
    case Textfeld::Art::Waehrung:
        return HinweisWaehrung;
    case Textfeld::Art::Datum:
        return HinweisDatum;
    case Textfeld::Art::Datei:
        return HinweisDatei;
    case Textfeld::Art::Ordner:
        return HinweisOrdner;
    case Textfeld::Art::Normal:
        break;
    }
    return {};
}

// Shows tool tips titled "Hinweis", passes the focused field's tool tip to the status bar and
// centres the window at its first show.
class Einrichter : public QObject {
public:
    explicit Einrichter(QWidget* fenster)
        : QObject(fenster)
        , m_fenster(fenster)
    {
        setObjectName(QStringLiteral("korvellaEinrichter"));
    }

    bool eventFilter(QObject* objekt, QEvent* ereignis) override
    {
        auto* w = qobject_cast<QWidget*>(objekt);
        if (!w)
            return false;
        switch (ereignis->type()) {
        case QEvent::Show:
            if (w == m_fenster && !m_zentriert) {
                m_zentriert = true;
                FormularZentrieren(m_fenster);
            }
            break;
        case QEvent::ToolTip:
            if (!w->toolTip().isEmpty()) {
                const auto* hilfe = static_cast<QHelpEvent*>(ereignis);
                QToolTip::showText(
                    hilfe->globalPos(), QStringLiteral("<b>Hinweis</b><br>") + w->toolTip().toHtmlEscaped(), w);
                return true;
            }
            break;
        case QEvent::FocusIn:
            if (w != m_fenster && !w->toolTip().isEmpty())
                StatusTextSetzen(w->toolTip());
            break;
        case QEvent::FocusOut:
            if (w != m_fenster)
                StatusTextSetzen(QStringLiteral(" "));
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* m_fenster;
    bool m_zentriert = false;
};

QRect clientBereich(QWidget* fenster, QWidget** bewegt)
{
    *bewegt = fenster;
    if (auto* unter = qobject_cast<QMdiSubWindow*>(fenster->parentWidget())) {
        *bewegt = unter;
        if (QMdiArea* bereich = unter->mdiArea())
            return bereich->viewport()->rect();
        return {};
    }
    if (!fenster->isWindow())
        return {};
    QWidget* haupt = fenster->parentWidget() ? fenster->parentWidget()->window() : Hauptfenster();
    if (!haupt)
        return {};
    QWidget* client = haupt;
    if (auto* mw = qobject_cast<QMainWindow*>(haupt); mw && mw->centralWidget())
        client = mw->centralWidget();
    return QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
}

} // namespace

void FormularZentrieren(QWidget* fenster)
{
    QWidget* bewegt = nullptr;
    const QRect bereich = clientBereich(fenster, &bewegt);
    if (bereich.isEmpty())
        return;
    // The whole sub-window, frame included, is centred; a larger window keeps its top-left corner
    // inside the area so that its title bar stays reachable.
    const QSize groesse = bewegt == fenster ? fenster->frameGeometry().size() : bewegt->size();
    const int links = bereich.width() / 2 - groesse.width() / 2 - Versatz;
    const int oben = bereich.height() / 2 - groesse.height() / 2 - Versatz;
    const QPoint ziel(bereich.left() + qMax(0, links), bereich.top() + qMax(0, oben));
    bewegt->move(ziel);
}

void FormularEinrichten(QWidget* fenster)
{
    if (!fenster)
        return;
    auto* einrichter
        = fenster->findChild<Einrichter*>(QStringLiteral("korvellaEinrichter"), Qt::FindDirectChildrenOnly);
    const bool neu = !einrichter;
    if (neu) {
        einrichter = new Einrichter(fenster);
        fenster->installEventFilter(einrichter);
    }
    const auto kinder = fenster->findChildren<QWidget*>();
    for (QWidget* w : kinder) {
        if (qobject_cast<QPushButton*>(w)) {
            KnopfstilSetzen(w);
        } else if (qobject_cast<QToolButton*>(w) && qobject_cast<Textfeld*>(w->parentWidget())) {
            // the own button of a field: only its note
        } else if (istTextfeld(w)) {
            FeldstilSetzen(w);
            if (auto* feld = qobject_cast<Textfeld*>(w); feld && feld->schaltflaeche())
                feld->schaltflaeche()->setToolTip(hinweisFuer(feld->art()));
        } else {
            continue;
        }
        // Filters are kept once per control, also when a window runs the set-up again.
        w->removeEventFilter(einrichter);
        w->installEventFilter(einrichter);
    }
    if (fenster->isVisible())
        FormularZentrieren(fenster);
}

void FensterSchliessen(QWidget* fenster)
{
    if (!fenster)
        return;
    if (auto* rahmen = qobject_cast<QMdiSubWindow*>(fenster->parentWidget())) {
        // The sub-window asks its widget first; a widget that refuses keeps both open.
        rahmen->close();
        return;
    }
    fenster->close();
}

} // namespace korvella::core
