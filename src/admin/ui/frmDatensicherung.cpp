/*
 * Runs the database backup from a small window. The user picks either a plain backup or a backup
 * plus a copy into a chosen folder, and decides whether the backup set is also mailed. The radio
 * buttons only fill the read-only target field. durchfuehren reads that field and the check box,
 * builds a Sicherungsauftrag, and hands it with step and send callbacks to
 * DatensicherungDurchfuehren, which calls back into this window while it works. Failures come back
 * as Sicherungsfehler, and their kind decides whether the window stays open.
 */
#include "frmDatensicherung.h"

#include "admin/Datensicherung.h"
#include "core/Logbuch.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace korvella::admin {

frmDatensicherung::frmDatensicherung(SicherungsfensterUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_u(std::move(umgebung))
{
    setObjectName(QStringLiteral("frmDatensicherung"));
    setWindowTitle(QStringLiteral("Datensicherung"));

    m_hinweis = new QLabel(SicherungStartText, this);
    m_hinweis->setObjectName(QStringLiteral("lblDat"));
    m_hinweis->setWordWrap(true);
    m_nur = new QRadioButton(QStringLiteral("Nur Datensicherung"), this);
    m_nur->setObjectName(QStringLiteral("optDatensicherung(0)"));
    m_kopieren = new QRadioButton(QStringLiteral("Datensicherung und kopieren"), this);
    m_kopieren->setObjectName(QStringLiteral("optDatensicherung(1)"));
    // Grouping makes the two options exclusive. Neither is checked at first, so the target field
    // starts empty.
    auto* art = new QButtonGroup(this);
    art->addButton(m_nur, 0);
    art->addButton(m_kopieren, 1);
    m_ziel = new QLineEdit(this);
    m_ziel->setObjectName(QStringLiteral("txtBackup"));
    m_ziel->setReadOnly(true);
    m_ziel->setToolTip(QStringLiteral("Zielverzeichnis der Sicherung"));
    m_cloud = new QCheckBox(QStringLiteral("Sicherungssatz auch bei KRV speichern"), this);
    m_cloud->setObjectName(QStringLiteral("chkCloud"));
    m_cloud->setToolTip(
        QStringLiteral("Wir helfen Ihnen, Ihre Sicherungssätze zu verwalten und zzgl. bei uns zu speichern"));
    m_senden = new QLabel(QStringLiteral("Backup wird gesendet..."), this);
    m_senden->setObjectName(QStringLiteral("Label1"));
    m_durchfuehren = new QPushButton(QStringLiteral("&Durchführen"), this);
    m_durchfuehren->setObjectName(QStringLiteral("cmdBackup"));
    m_durchfuehren->setToolTip(QStringLiteral("Datensicherung starten"));
    m_durchfuehren->setDefault(true);

    auto* optionen = new QGroupBox(this);
    auto* optionenLayout = new QVBoxLayout(optionen);
    optionenLayout->addWidget(m_nur);
    optionenLayout->addWidget(m_kopieren);
    optionenLayout->addWidget(m_ziel);
    auto* unten = new QHBoxLayout;
    unten->addWidget(m_senden);
    unten->addStretch(1);
    unten->addWidget(m_durchfuehren);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_hinweis);
    layout->addWidget(optionen);
    layout->addWidget(m_cloud);
    layout->addLayout(unten);
    setTabOrder(m_nur, m_kopieren);
    setTabOrder(m_kopieren, m_ziel);
    setTabOrder(m_ziel, m_cloud);
    setTabOrder(m_cloud, m_durchfuehren);

    connect(m_nur, &QRadioButton::clicked, this, &frmDatensicherung::nurSichern);
    connect(m_kopieren, &QRadioButton::clicked, this, &frmDatensicherung::kopierenWaehlen);
    connect(m_durchfuehren, &QPushButton::clicked, this, &frmDatensicherung::durchfuehren);

    core::FormularEinrichten(this);
    // Without a configured backup service there is nothing to send to.
    const bool eingerichtet = SicherungsmaileinstellungenLesen(m_u.ordner).eingerichtet();
    // The box starts ticked exactly when mail is set up and cannot be ticked otherwise, so
    // begleitung.senden is only set when a service is configured.
    m_cloud->setChecked(eingerichtet);
    m_cloud->setEnabled(eingerichtet);
    if (!eingerichtet)
        m_cloud->setToolTip(m_cloud->toolTip()
            + QStringLiteral(
                " (Für den Versand ist in korvella.ini, Abschnitt [Mail], kein Mailserver eingerichtet.)"));
    // The sending label is visible only while senden runs.
    m_senden->hide();
    core::StatusTextSetzen(QStringLiteral("Datensicherung durchführen..."));
    // Wide enough for about 48 'x' characters, so typical backup paths fit before the size is
    // frozen below.
    m_ziel->setMinimumWidth(m_ziel->fontMetrics().horizontalAdvance(u'x') * 48);
    // Frozen at the layout's preferred size after the width above is set, so the window cannot be
    // resized.
    setFixedSize(sizeHint());
}

QString frmDatensicherung::backupOrdner() const
{
    // cleanPath drops doubled and trailing separators, and one slash is added back. For example,
    // 'D:/Daten//Backup/' becomes 'D:/Daten/Backup/'.
    return QDir::cleanPath(m_u.ordner.backupOrdner()) + u'/';
}

void frmDatensicherung::nurSichern()
{
    m_ziel->setText(backupOrdner());
}

void frmDatensicherung::kopierenWaehlen()
{
    // An empty result, as from a cancelled chooser, falls back to the backup folder instead of
    // leaving the field blank.
    const QString gewaehlt = m_u.ordnerwahl(this, QString());
    m_ziel->setText(gewaehlt.isEmpty() ? backupOrdner() : gewaehlt);
}

void frmDatensicherung::senden(const QString& datei)
{
    // repaint draws the label at once, because BackupSenden returns only when it is done and a
    // queued paint would come too late.
    m_senden->show();
    m_senden->repaint();
    const Sicherungsmailergebnis e
        = BackupSenden(m_u.ordner, m_u.anwender, m_u.hauptfenstertitel, datei, m_u.absender());
    m_senden->hide();
    if (e.gesendet)
        return;
    // The mail component's own words; a server never reached is said as well, so that nobody
    // takes the backup for sent.
    core::Meldung::information(this, e.verbunden ? e.fehlertext : SicherungsmailNichtErreichtMeldung + e.fehlertext);
}

void frmDatensicherung::durchfuehren()
{
    // Neither option chosen counts as "Nur Datensicherung": no copy under a bare file name.
    const bool kopieren = m_kopieren->isChecked() && !m_ziel->text().isEmpty();
    // The copy target is an empty string whenever kopieren is false. The time stamp is taken once,
    // here.
    Sicherungsauftrag auftrag{
        m_u.ordner, m_u.quelle, m_u.anwender, kopieren ? m_ziel->text() : QString(), QDateTime::currentDateTime()};
    Sicherungsbegleitung begleitung;
    // Only the Verdichtet step changes the hint: after compaction it switches to the copy text,
    // and repaint shows it before the backup carries on.
    begleitung.schritt = [this](Sicherungsschritt schritt, const QString&) {
        if (schritt == Sicherungsschritt::Verdichtet) {
            m_hinweis->setText(SicherungKopierenText);
            m_hinweis->repaint();
        }
    };
    // Without the tick no send callback is set, so nothing is mailed.
    if (m_cloud->isChecked())
        begleitung.senden = [this](const QString& datei) { senden(datei); };
    try {
        // The wait cursor lives only inside the try block, so it is gone again before any message
        // box below appears.
        core::Sanduhr sanduhr;
        DatensicherungDurchfuehren(auftrag, begleitung);
    } catch (const Sicherungsfehler& f) {
        core::FehlerProtokollieren(m_u.quelle, f.nummer, f.text, SicherungBeschreibung, SicherungFunktionsname,
            QDateTime::currentDateTime(), m_u.anwender);
        // Every failure is logged first. A database in use then closes the window, a path error
        // keeps it open for another target, and anything else is shown with the application name
        // passed along.
        switch (f.art) {
        case Sicherungsfehlerart::InBenutzung:
            core::Meldung::fehler(this, f.meldung());
            core::FensterSchliessen(this);
            return;
        case Sicherungsfehlerart::Pfad:
            core::Meldung::fehler(this, f.meldung());
            return;
        case Sicherungsfehlerart::Sonstiges:
            core::Meldung::fehler(this, f.meldung(), QCoreApplication::applicationName());
            return;
        }
        return;
    }
    // The success text tells whether a copy was made, and then the window closes.
    core::Meldung::information(this, kopieren ? SicherungKopiertMeldung : SicherungErfolgMeldung);
    core::FensterSchliessen(this);
}

} // namespace korvella::admin
