/*
 * Updates the bank code table, either by download or from a file the user picks. herunterladen
 * starts the asynchronous BlzDownload; its fertig signal reaches heruntergeladen, which logs a
 * failure or passes the downloaded file on. dateiWaehlen passes a chosen file to the same
 * einspielen. einspielen imports synchronously with a progress callback, and on success stores
 * today's date through the environment's callback and closes. beschaeftigt keeps both buttons
 * disabled from the start of either path until einspielen or a failed download ends.
 */
#include "frmUpdate.h"

#include "admin/BlzAktualisierung.h"
#include "core/Logbuch.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace korvella::admin {
namespace {

// Names this window in the error log; the download path adds ';Download'.
const QString Funktion = QStringLiteral("frmUpdate");

QString BlzDateiFragen(QWidget* fenster)
{
    // Starts in the home folder and offers .txt and .csv first, with any file as a second filter.
    return QFileDialog::getOpenFileName(fenster, core::Meldungstitel + QStringLiteral(" Bankleitzahlendatei wählen"),
        QDir::homePath(), QStringLiteral("Bankleitzahlendateien (*.txt *.csv);;Alle Dateien (*)"));
}

} // namespace

frmUpdate::frmUpdate(UpdateUmgebung umgebung, BlzDateiwahl dateiwahl, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(std::move(umgebung))
    , m_dateiwahl(dateiwahl ? std::move(dateiwahl) : BlzDateiwahl(BlzDateiFragen))
    , m_download(new BlzDownload(this))
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Update"));

    auto* bild = new QLabel(this);
    bild->setObjectName(QStringLiteral("picUpdate"));
    QIcon symbol = QIcon::fromTheme(QStringLiteral("system-software-update"));
    // Not every desktop theme has the update icon, so a standard style icon stands in.
    if (symbol.isNull())
        symbol = style()->standardIcon(QStyle::SP_BrowserReload);
    bild->setPixmap(symbol.pixmap(64, 64));
    bild->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* text = new QLabel(QStringLiteral("Laden Sie die aktuellen Bankleitzahlen der Deutschen Bundesbank herunter "
                                           "oder spielen Sie eine Bankleitzahlendatei von diesem Rechner ein."),
        this);
    text->setObjectName(QStringLiteral("lblHinweis"));
    text->setWordWrap(true);
    m_stand = new QLabel(this);
    m_stand->setObjectName(QStringLiteral("lblStand"));
    // The address shown is the same one herunterladen downloads from; it can be selected for
    // copying.
    auto* quelle = new QLabel(QStringLiteral("Quelle: %1").arg(BlzAdresse(m_umgebung.ordner)), this);
    quelle->setObjectName(QStringLiteral("lblQuelle"));
    quelle->setWordWrap(true);
    quelle->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* beschriftung = new QLabel(QStringLiteral("Datensätze"), this);
    beschriftung->setObjectName(QStringLiteral("lblDatensaetze"));
    m_datensaetze = new QProgressBar(this);
    m_datensaetze->setObjectName(QStringLiteral("prgDatensaetze"));
    // Starts on a preset range until the import callback reports the real maximum.
    m_datensaetze->setRange(0, BLZFortschrittBis);
    m_datensaetze->setValue(0);
    m_laeuft = new QProgressBar(this);
    m_laeuft->setObjectName(QStringLiteral("prgDownload"));
    // A 0..0 range makes the bar an indeterminate busy indicator.
    m_laeuft->setRange(0, 0);
    m_laeuft->setTextVisible(false);
    m_laeuft->hide();
    beschriftung->setBuddy(m_datensaetze);

    m_herunterladen = new QPushButton(QStringLiteral("&Download"), this);
    m_herunterladen->setObjectName(QStringLiteral("cmdDownload"));
    m_herunterladen->setToolTip(QStringLiteral("Aktuelle Bankleitzahlen herunterladen und installieren"));
    m_datei = new QPushButton(QStringLiteral("Aus &Datei ..."), this);
    m_datei->setObjectName(QStringLiteral("cmdDatei"));
    m_datei->setToolTip(QStringLiteral("Bankleitzahlendatei von diesem Rechner einspielen"));

    auto* rechts = new QVBoxLayout;
    rechts->addWidget(text);
    rechts->addWidget(quelle);
    rechts->addWidget(m_stand);
    rechts->addSpacing(8);
    rechts->addWidget(beschriftung);
    rechts->addWidget(m_datensaetze);
    rechts->addWidget(m_laeuft);
    rechts->addStretch(1);
    auto* oben = new QHBoxLayout;
    oben->addWidget(bild);
    oben->addLayout(rechts, 1);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(m_datei);
    knoepfe->addWidget(m_herunterladen);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(oben);
    layout->addLayout(knoepfe);
    setTabOrder(m_herunterladen, m_datei);

    connect(m_herunterladen, &QPushButton::clicked, this, &frmUpdate::herunterladen);
    connect(m_datei, &QPushButton::clicked, this, &frmUpdate::dateiWaehlen);
    connect(m_download, &BlzDownload::fertig, this, &frmUpdate::heruntergeladen);
    connect(m_download, &BlzDownload::fortschritt, this, [this](qint64 empfangen, qint64 gesamt) {
        // The busy bar turns into a measure once the server has told the size.
        if (gesamt > 0) {
            // Example: 250000 of 1000000 bytes gives 250 of 1000. The product is formed in qint64,
            // so large files do not overflow before the division.
            m_laeuft->setRange(0, 1000);
            m_laeuft->setValue(static_cast<int>(empfangen * 1000 / gesamt));
        }
    });

    core::FormularEinrichten(this);
    standZeigen();
    setMinimumWidth(460);
    setFixedSize(sizeHint().expandedTo(minimumSize()));
    core::StatusTextSetzen(QStringLiteral("Update der Bankleitzahlen geladen..."));
}

frmUpdate::~frmUpdate() = default;

void frmUpdate::setzeZeitlimit(int millisekunden)
{
    m_download->setzeZeitlimit(millisekunden);
}

void frmUpdate::standZeigen()
{
    // An invalid date means no update has been recorded yet.
    m_stand->setText(m_umgebung.letzteAktualisierung.isValid()
            ? QStringLiteral("Letzte Aktualisierung: %1")
                  .arg(m_umgebung.letzteAktualisierung.toString(QStringLiteral("dd.MM.yyyy")))
            : QStringLiteral("Letzte Aktualisierung: noch keine"));
}

void frmUpdate::beschaeftigt(bool an)
{
    // Both buttons stay disabled while anything runs, so no second download or import starts.
    m_herunterladen->setEnabled(!an);
    m_datei->setEnabled(!an);
}

void frmUpdate::herunterladen()
{
    // Does nothing while a download is running or when the user declines.
    if (m_download->laeuft() || !core::Meldung::frage(this, BlzHerunterladenFrage))
        return;
    beschaeftigt(true);
    m_datensaetze->hide();
    // Reset to busy mode, because a previous download may have left the bar in measured mode.
    m_laeuft->setRange(0, 0);
    m_laeuft->show();
    core::StatusTextSetzen(QStringLiteral("Bankleitzahlen werden heruntergeladen ..."));
    m_download->starten(BlzAdresse(m_umgebung.ordner), BlzDownloadDatei(m_umgebung.ordner));
}

void frmUpdate::heruntergeladen(bool erfolg, const QString& meldung, const QString& technisch)
{
    m_laeuft->hide();
    m_datensaetze->show();
    // The technical text goes to the log and the readable one to the user, and the buttons are
    // enabled again.
    if (!erfolg) {
        core::FehlerProtokollieren(m_umgebung.quelle, 0, technisch, BlzDownloadFehlgeschlagen,
            Funktion + QStringLiteral(";Download"), QDateTime::currentDateTime(), m_umgebung.anwender);
        core::StatusTextSetzen(QString());
        beschaeftigt(false);
        core::Meldung::fehler(this, meldung);
        return;
    }
    // The buttons stay disabled here; einspielen enables them once the import is over.
    einspielen(BlzDownloadDatei(m_umgebung.ordner), true);
}

void frmUpdate::dateiWaehlen()
{
    const QString datei = m_dateiwahl(this);
    // An empty name means the chooser was cancelled; nothing changes.
    if (datei.isEmpty())
        return;
    if (!core::Meldung::frage(
            this, QStringLiteral("Bankleitzahlen aus der Datei %1 einspielen?").arg(QFileInfo(datei).fileName())))
        return;
    beschaeftigt(true);
    einspielen(datei, false);
}

void frmUpdate::einspielen(const QString& datei, bool heruntergeladen)
{
    core::StatusTextSetzen(QStringLiteral("Bankleitzahlen werden eingespielt ..."));
    // The bar restarts at zero for each import.
    m_datensaetze->setValue(0);
    bool ok = false;
    {
        const core::Sanduhr sanduhr;
        // The import runs in one transaction; the bar is painted at once instead of handing
        // control to the event loop, which could start other database work in between.
        ok = BlzDateiEinspielen(
            m_umgebung.quelle, datei, m_umgebung.anwender,
            [this](int stand, int hoechstens) {
                // The maximum comes from the importer and is set only when it changes.
                if (m_datensaetze->maximum() != hoechstens)
                    m_datensaetze->setMaximum(hoechstens);
                // Clamped so that an overshoot, such as 20010 of 20000, shows as full.
                m_datensaetze->setValue(std::min(stand, hoechstens));
                // Only every 250th record is painted, for example at 500 but not at 501, which
                // limits drawing cost.
                if (stand % 250 == 0)
                    m_datensaetze->repaint();
            },
            heruntergeladen);
    }
    core::StatusTextSetzen(QString());
    beschaeftigt(false);
    // A failed import keeps the window open and the recorded date unchanged.
    if (!ok) {
        core::Meldung::fehler(this, BlzNichtInstalliertMeldung);
        return;
    }
    m_datensaetze->setValue(m_datensaetze->maximum());
    core::Meldung::information(this, BlzInstalliertMeldung);
    // The in-memory date changes first; it is persisted only if the environment supplies a
    // callback.
    m_umgebung.letzteAktualisierung = QDate::currentDate();
    if (m_umgebung.aktualisiertSpeichern)
        m_umgebung.aktualisiertSpeichern(m_umgebung.letzteAktualisierung);
    // The window closes only after a successful import.
    core::FensterSchliessen(this);
}

} // namespace korvella::admin
