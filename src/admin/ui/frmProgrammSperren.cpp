/*
 * Shows an application-modal lock that only the right name and password lift. entsperren checks
 * the input through EntsperrenPruefen and sets m_entsperrt before accept. reject and closeEvent
 * consult that flag, so Escape and closing do nothing until then. showEvent centres the window
 * once and stores the spot, and moveEvent pushes it back there whenever it is moved.
 */
#include "frmProgrammSperren.h"

#include "admin/Anwenderverwaltung.h"
#include "core/ui/Meldung.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace korvella::admin {

frmProgrammSperren::frmProgrammSperren(
    const data::Datenquelle& quelle, const QString& anwender, const QString& anmeldeKennwort, QWidget* eltern)
    // A window of its own with a caption but without a close box.
    : QDialog(eltern, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_quelle(quelle)
    , m_anwender(anwender)
    , m_anmeldeKennwort(anmeldeKennwort)
{
    setObjectName(QStringLiteral("frmProgrammSperren"));
    setWindowTitle(QStringLiteral("Programm gesperrt"));
    // Blocks input to every other window of the program while shown.
    setWindowModality(Qt::ApplicationModal);

    auto* text = new QLabel(
        QStringLiteral(
            "Korvella wurde vom Anwender exklusiv gesperrt und kann nur durch den Anwender selbst, oder dem "
            "Systemadministrator wieder entsperrt werden. Um das Programm wieder zu entsperren, geben Sie bitte das "
            "Kennwort ein."),
        this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);
    // Only the explanatory text is coloured blue; the palette copy leaves the other widgets alone.
    QPalette blau = text->palette();
    blau.setColor(QPalette::WindowText, Qt::blue);
    text->setPalette(blau);

    // Shows the signed-in user; an administrator who unlocks for him types his own name here.
    m_name = new QLineEdit(anwender, this);
    m_name->setObjectName(QStringLiteral("txtUsername"));
    m_kennwort = new QLineEdit(this);
    m_kennwort->setObjectName(QStringLiteral("txtPasswort"));
    m_kennwort->setEchoMode(QLineEdit::Password);
    m_entsperren = new QPushButton(QStringLiteral("Entsperren"), this);
    m_entsperren->setObjectName(QStringLiteral("cmdEntsperren"));
    // Enter is taken by the password field alone, so one Enter is one attempt.
    m_entsperren->setAutoDefault(false);

    auto* formular = new QFormLayout;
    auto* lblName = new QLabel(QStringLiteral("&Benutzername:"), this);
    lblName->setBuddy(m_name);
    auto* lblKennwort = new QLabel(QStringLiteral("&Kennwort:"), this);
    lblKennwort->setBuddy(m_kennwort);
    formular->addRow(lblName, m_name);
    formular->addRow(lblKennwort, m_kennwort);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_entsperren);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(formular);
    layout->addLayout(knoepfe);
    // Fixed width, and a height set from the wrapped text at that width.
    setFixedWidth(420);
    setFixedHeight(sizeHint().height());
    // The tab order starts at the password, then goes to the button and wraps to the name.
    setTabOrder(m_kennwort, m_entsperren);
    setTabOrder(m_entsperren, m_name);
    m_kennwort->setFocus();

    // Enter in the password field and the button both lead to the same check.
    connect(m_kennwort, &QLineEdit::returnPressed, this, &frmProgrammSperren::entsperren);
    connect(m_entsperren, &QPushButton::clicked, this, &frmProgrammSperren::entsperren);
}

void frmProgrammSperren::entsperren()
{
    const QString kennwort = m_kennwort->text();
    // The typed password does not stay in the field, right or wrong.
    m_kennwort->clear();
    if (EntsperrenPruefen(m_quelle, m_anwender, m_anmeldeKennwort, m_name->text(), kennwort)) {
        // The flag is set before accept so that the close that follows is let through by reject
        // and closeEvent.
        m_entsperrt = true;
        accept();
        return;
    }
    // A failed check keeps the dialog open with focus back on the now-empty password field.
    core::Meldung::fehler(this, EntsperrenUngueltigMeldung);
    m_kennwort->setFocus();
}

void frmProgrammSperren::reject()
{
    // QDialog::reject is reached only after unlocking; Escape before that is swallowed.
    if (m_entsperrt)
        QDialog::reject();
}

void frmProgrammSperren::closeEvent(QCloseEvent* ereignis)
{
    if (m_entsperrt)
        ereignis->accept();
    else
        ereignis->ignore();
}

void frmProgrammSperren::showEvent(QShowEvent* ereignis)
{
    QDialog::showEvent(ereignis);
    if (m_platziert)
        return;
    // The reference is the parent's top-level frame, else the primary screen's free area, else a
    // fixed fallback rectangle.
    QWidget* bezug = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect flaeche = bezug
        ? bezug->frameGeometry()
        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                            : QRect(0, 0, 1024, 768));
    // For a parent frame at (100,50) sized 800x600, the centre is (499,349). A 420x180 dialog has
    // rect centre (209,89), so it goes to (290,260).
    m_position = flaeche.center() - rect().center();
    // Set before move, so the move this causes already matches m_position and does not trigger a
    // correction.
    m_platziert = true;
    move(m_position);
}

void frmProgrammSperren::moveEvent(QMoveEvent* ereignis)
{
    QDialog::moveEvent(ereignis);
    // Dragged by the caption: back to the centre.
    if (m_platziert && pos() != m_position)
        QTimer::singleShot(0, this, [this] { move(m_position); });
}

} // namespace korvella::admin
