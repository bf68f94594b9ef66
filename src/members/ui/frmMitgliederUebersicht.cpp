/*
 * Lists every member of one chosen association in a single list, reusing the list builder and
 * filler of the statistics window, with a member count beside the function row. Aufruf fills the
 * association box without selecting one, so the list stays empty until the user picks an
 * association; that choice loads the rows through MitgliederUebersichtLesen. The function row
 * previews or prints the member report for the association, and double-clicking a row opens the
 * member window.
 */
#include "frmMitgliederUebersicht.h"

#include "members/Mitgliederuebersicht.h"

#include "core/Listenfueller.h"
#include "core/Logbuch.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::members {
namespace {

// ausfuehren compares the function row's text with these two entries; the second one switches the
// report from preview to print.
const QString FktVorschau = QStringLiteral("Mitglieder Vorschau ...");
const QString FktDrucken = QStringLiteral("Mitglieder Drucken...");
// Must equal the role MitgliederlisteFuellen writes the member number under (Qt::UserRole there
// too), or mitgliedAnzeigen reads an empty value.
constexpr int RolleMitglied = Qt::UserRole;

} // namespace

frmMitgliederUebersicht::frmMitgliederUebersicht(UebersichtUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_u(std::move(umgebung))
{
    setObjectName(QStringLiteral("frmMitgliederUebersicht"));
    setWindowTitle(QStringLiteral("Mitgliederübersicht"));

    m_firma = new core::Auswahlfeld(this);
    m_firma->setObjectName(QStringLiteral("cmbFirma"));
    m_firma->setToolTip(QStringLiteral("Wählen Sie den Verband aus"));
    m_firma->setMinimumWidth(320);
    auto* firmaLabel = new QLabel(QStringLiteral("Verband:"), this);
    firmaLabel->setBuddy(m_firma);
    auto* oben = new QHBoxLayout;
    oben->addWidget(firmaLabel);
    oben->addWidget(m_firma);
    oben->addStretch();

    m_liste = MitgliederlisteErstellen(this, QStringLiteral("lvTable"), false, false);

    // Built like the statistics counters: read-only, right-aligned and starting at "0".
    m_gesamt = new QLineEdit(QStringLiteral("0"), this);
    m_gesamt->setObjectName(QStringLiteral("txtGesamt(0)"));
    m_gesamt->setReadOnly(true);
    m_gesamt->setMaximumWidth(90);
    m_gesamt->setAlignment(Qt::AlignRight);
    auto* gesamtLabel = new QLabel(QStringLiteral("Gesamtanzahl der Mitglieder:"), this);
    gesamtLabel->setBuddy(m_gesamt);

    auto* unten = new QHBoxLayout;
    // The function row takes the left of the bottom line, and the counter and its label follow to
    // the right.
    const core::Funktionsleiste leiste = core::FunktionszeileErstellen(this, unten);
    m_funktion = leiste.funktion;
    m_ausfuehren = leiste.ausfuehren;
    unten->addWidget(gesamtLabel);
    unten->addWidget(m_gesamt);

    auto* spalte = new QVBoxLayout(this);
    spalte->addLayout(oben);
    spalte->addWidget(m_liste, 1);
    spalte->addLayout(unten);
    setFixedSize(1100, 560);

    setTabOrder(m_firma, m_liste);
    setTabOrder(m_liste, m_funktion);
    setTabOrder(m_funktion, m_ausfuehren);

    // Changing the association is the only thing that loads the list; there is no refresh button.
    connect(m_firma, &QComboBox::currentIndexChanged, this, &frmMitgliederUebersicht::DatenAnzeigen);
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this, &frmMitgliederUebersicht::mitgliedAnzeigen);
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmMitgliederUebersicht::ausfuehren);
}

void frmMitgliederUebersicht::Aufruf()
{
    {
        // The blocker and the index of -1 keep DatenAnzeigen from running here, so no association
        // is preselected.
        const QSignalBlocker sperre(m_firma);
        m_firma->anzeigen(core::FirmenAnzeigen(m_u.quelle, m_u.anwender, 2));
        m_firma->setCurrentIndex(-1);
    }
    core::FunktionenSetzen(m_funktion, {core::BitteWaehlen, FktVorschau, FktDrucken});
    core::StatusTextSetzen(QStringLiteral("Mitglieder-Übersicht geladen..."));
    core::FormularEinrichten(this);
    show();
}

void frmMitgliederUebersicht::DatenAnzeigen()
{
    // Index -1 means no association is chosen; this guard also covers a cleared box.
    if (m_firma->currentIndex() < 0)
        return;
    core::Sanduhr sanduhr;
    m_liste->clear();
    m_gesamt->setText(QStringLiteral("0"));
    try {
        const std::vector<StatistikZeile> zeilen = MitgliederUebersichtLesen(m_u.quelle, m_firma->wert().toInt());
        // The count is written as soon as the rows are read. On a failure the error is only
        // logged, and the list stays empty with the counter at "0".
        m_gesamt->setText(QString::number(zeilen.size()));
        MitgliederlisteFuellen(m_liste, zeilen, false);
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_u.quelle, f, QStringLiteral("Fehler beim Anzeigen der Mitglieder-Übersicht"),
            QStringLiteral("DatenAnzeigen"), m_u.anwender);
    }
}

void frmMitgliederUebersicht::ausfuehren()
{
    const QString funktion = m_funktion->currentText();
    // "Bitte wählen" and any unknown entry do nothing, and so does a missing report environment.
    if ((funktion != FktVorschau && funktion != FktDrucken) || !m_u.berichte)
        return;
    output::BerichtParameter p;
    p.bericht = QStringLiteral("rptMitglieder");
    p.drucken = funktion == FktDrucken;
    p.firma = m_firma->wert().toLongLong();
    output::BerichtVorschauDrucken(m_u.berichte(this), p);
}

void frmMitgliederUebersicht::mitgliedAnzeigen(QTreeWidgetItem* zeile)
{
    if (!zeile)
        return;
    if (!m_u.oeffner) {
        core::Meldung::warnung(this, core::FensterUnbekanntMeldung(QStringLiteral("frmMitglieder")));
        return;
    }
    // Unlike the statistics window, this one passes 0 as the association and an empty staff name,
    // since no staff member is chosen here.
    m_u.oeffner->oeffnen(QStringLiteral("frmMitglieder"),
        {QStringLiteral("Anzeigen"), {zeile->data(0, RolleMitglied).toLongLong(), 0}, {QString()}});
}

} // namespace korvella::members
