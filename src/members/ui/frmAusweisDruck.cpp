#include "frmAusweisDruck.h"

#include "core/Logbuch.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "output/ui/BriefFensterAusgabe.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvella::members {

frmAusweisDruck::frmAusweisDruck(const output::BriefUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    if (!m_umgebung.ausgabe)
        m_umgebung.ausgabe = std::make_shared<output::BriefFensterAusgabe>(this);
    setObjectName(QStringLiteral("frmAusweisDruck"));
    setWindowTitle(QStringLiteral("Ausweis drucken"));

    // The card sheet as it lies in the printer: two labels side by side, five rows.
    auto* bogen = new QGroupBox(QStringLiteral("Position auf dem Ausweisbogen"), this);
    auto* raster = new QGridLayout(bogen);
    m_positionen = new QButtonGroup(this);
    m_positionen->setExclusive(true);
    for (int n = 1; n <= 10; ++n) {
        auto* knopf = new QPushButton(QStringLiteral("Ausweis %1").arg(n), bogen);
        knopf->setObjectName(QStringLiteral("optAusweis(%1)").arg(n));
        knopf->setCheckable(true);
        knopf->setMinimumSize(150, 48);
        m_positionen->addButton(knopf, n);
        raster->addWidget(knopf, (n - 1) / 2, (n - 1) % 2);
    }
    m_positionen->button(1)->setChecked(true);
    // The chosen label must stand out like a marked field on the sheet.
    bogen->setStyleSheet(QStringLiteral("QPushButton:checked { background-color: palette(highlight); "
                                        "color: palette(highlighted-text); font-weight: bold; }"));

    auto* drucken = new QPushButton(QStringLiteral("Drucken"), this);
    drucken->setObjectName(QStringLiteral("cmdDrucken"));
    drucken->setDefault(true);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    connect(drucken, &QPushButton::clicked, this, &frmAusweisDruck::drucken);

    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(drucken);
    knoepfe->addWidget(abbrechen);
    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(bogen);
    spalte->addLayout(knoepfe);
}

void frmAusweisDruck::Aufruf(qint32 firmenID, qint32 mitgliederID)
{
    m_firmenID = firmenID;
    m_mitgliederID = mitgliederID;
    core::FormularEinrichten(this);
    core::StatusTextSetzen(QStringLiteral("Ausweis drucken geladen ..."));
    show();
}

int frmAusweisDruck::position() const
{
    const int n = m_positionen->checkedId();
    return n > 0 ? n : 1;
}

void frmAusweisDruck::drucken()
{
    if (!core::Meldung::frage(this, QStringLiteral("Ausweis drucken?")))
        return;
    // The window keeps answering while the card prints; one card at a time.
    setEnabled(false);
    bool gedruckt = false;
    // A failure of the database or the template must not end the program: it is logged and
    // shown like any other failed print.
    try {
        gedruckt = output::BriefDrucken(
            m_umgebung, QStringLiteral("Ausweis.doc"), m_firmenID, m_mitgliederID, position(), {});
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Fehler beim Drucken des Ausweises"),
            QStringLiteral("frmAusweisDruck.drucken"), core::KeinAnwender);
    }
    setEnabled(true);
    if (!gedruckt)
        core::Meldung::fehler(this, QStringLiteral("Fehler beim Drucken des Ausweises"));
}

} // namespace korvella::members
