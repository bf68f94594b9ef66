/*
 * Downloads the bank-code list over HTTP or HTTPS into a file and hands that file to the import.
 * BlzAdresse and BlzDownloadDatei supply the source and target. BlzDownload::starten checks the
 * address, opens a QSaveFile and sends the GET. Arriving data is streamed into the save file on
 * readyRead, and on finished the file is committed or discarded. Each outcome after a request has
 * started, or after a refused address or file, is reported through fertig by way of beenden.
 * m_antwort being non-null marks a running transfer, and m_datei exists only from start to end.
 * BlzDateiEinspielen then imports the file and can delete it.
 */
#include "BlzAktualisierung.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace korvella::admin {
namespace {

QString grund(QNetworkReply::NetworkError fehler, int status, const QUrl& adresse)
{
    const QString rechner = adresse.host();
    // The HTTP status is checked before the network error, so a 404 gets the not-found text.
    // Without an HTTP answer the status reads 0, and the network error chooses the text; for
    // example, an unknown host gives "nicht erreichbar".
    if (status == 404 || status == 410)
        return QStringLiteral("Die Datei wurde auf dem Server nicht gefunden (HTTP %1).").arg(status);
    if (status >= 400)
        return QStringLiteral("Der Server hat die Anfrage abgelehnt (HTTP %1).").arg(status);
    switch (fehler) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return QStringLiteral("Der Server %1 ist nicht erreichbar. Bitte prüfen Sie die Internetverbindung.")
            .arg(rechner);
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyTimeoutError:
        return QStringLiteral("Der Server %1 antwortet nicht.").arg(rechner);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Die sichere Verbindung zum Server %1 konnte nicht hergestellt werden.").arg(rechner);
    default:
        return QStringLiteral("Die Übertragung ist fehlgeschlagen.");
    }
}

QString fehlermeldung(const QString& grundText, const QUrl& adresse)
{
    // User name and password are removed from the address shown to the user.
    return BlzDownloadFehlgeschlagen + QStringLiteral("\r\n") + grundText + QStringLiteral("\r\nAdresse: ")
        + adresse.toString(QUrl::RemoveUserInfo);
}

} // namespace

QString BlzAdresse(const core::Programmordner& ordner)
{
    const QString adresse
        = core::Installationseinstellungen(ordner).wert(QStringLiteral("BLZ/Url")).toString().trimmed();
    // An empty or blank ini entry selects the standard address.
    return adresse.isEmpty() ? BlzStandardAdresse : adresse;
}

QString BlzDownloadDatei(const core::Programmordner& ordner)
{
    return ordner.pfad(QStringLiteral("BLZ.csv"));
}

BlzDownload::BlzDownload(QObject* eltern)
    : QObject(eltern)
    , m_netz(new QNetworkAccessManager(this))
{
}

BlzDownload::~BlzDownload()
{
    // The reply is disconnected before abort, so its finished signal cannot run abgeschlossen and
    // emit fertig from a half-destroyed object. The unfinished QSaveFile is discarded with
    // m_datei.
    if (m_antwort) {
        m_antwort->disconnect(this);
        m_antwort->abort();
        delete m_antwort.data();
    }
}

void BlzDownload::setzeZeitlimit(int millisekunden)
{
    // Read only when a request is built, so it takes effect from the next starten.
    m_zeitlimit = millisekunden;
}

bool BlzDownload::starten(const QString& adresse, const QString& datei)
{
    // A second start while one is running returns false without emitting fertig.
    if (laeuft())
        return false;
    m_adresse = QUrl(adresse.trimmed(), QUrl::StrictMode);
    const QString schema = m_adresse.scheme().toLower();
    // fertig is emitted before starten returns, so a receiver must be connected before calling it.
    if (!m_adresse.isValid() || m_adresse.host().isEmpty() || (schema != u"http" && schema != u"https")) {
        beenden(false,
            BlzDownloadFehlgeschlagen
                + QStringLiteral("\r\nDie Adresse „%1“ ist keine gültige Internetadresse (korvella.ini, [BLZ] Url).")
                      .arg(adresse),
            QStringLiteral("Ungültige Adresse: %1").arg(adresse));
        return false;
    }
    m_datei = std::make_unique<QSaveFile>(datei);
    // The write-error flag is reset for every start.
    m_schreibfehler = false;
    if (!m_datei->open(QIODevice::WriteOnly)) {
        // The error text is taken before reset destroys the object that holds it.
        const QString technisch = m_datei->errorString();
        m_datei.reset();
        beenden(false,
            BlzDownloadFehlgeschlagen + QStringLiteral("\r\nDie Datei %1 kann nicht angelegt werden.").arg(datei),
            technisch);
        return false;
    }
    QNetworkRequest anfrage(m_adresse);
    // Redirects are followed unless they lead from https to http.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // Without a limit a server that stops sending would keep the window waiting for ever.
    anfrage.setTransferTimeout(m_zeitlimit);
    // From here until abgeschlossen clears m_antwort, laeuft reports true.
    m_antwort = m_netz->get(anfrage);
    connect(m_antwort, &QNetworkReply::readyRead, this, &BlzDownload::datenLesen);
    connect(m_antwort, &QNetworkReply::downloadProgress, this, &BlzDownload::fortschritt);
    connect(m_antwort, &QNetworkReply::finished, this, &BlzDownload::abgeschlossen);
    return true;
}

void BlzDownload::datenLesen()
{
    if (!m_antwort || !m_datei)
        return;
    // Only the body of a successful answer is the list; an error page is not kept.
    const int status = m_antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The body of a status of 300 or above is read and dropped, so the error page neither piles up
    // in the buffer nor reaches the file.
    if (status >= 300) {
        m_antwort->readAll();
        return;
    }
    char teil[1024];
    for (;;) {
        // Drains the reply in 1024-byte chunks. After the first failed write it keeps reading but
        // stops writing, and the failure is reported when the transfer ends.
        const qint64 n = m_antwort->read(teil, sizeof teil);
        if (n <= 0)
            break;
        if (!m_schreibfehler && m_datei->write(teil, n) != n)
            m_schreibfehler = true;
    }
}

void BlzDownload::abgeschlossen()
{
    // Kept locally because m_antwort is cleared before the outcome is reported.
    QNetworkReply* antwort = m_antwort.data();
    if (!antwort)
        return;
    // Reads any bytes still buffered before the status is judged.
    datenLesen();
    const QNetworkReply::NetworkError fehler = antwort->error();
    const int status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString technisch = QStringLiteral("%1 (HTTP %2): %3")
                                  .arg(antwort->url().toString(QUrl::RemoveUserInfo))
                                  .arg(status)
                                  .arg(antwort->errorString());
    // deleteLater because this runs inside the reply's own finished signal. Clearing m_antwort
    // first lets a receiver of fertig start again at once.
    antwort->deleteLater();
    m_antwort.clear();
    // Only NoError together with a 2xx status counts. cancelWriting leaves any existing target
    // file untouched.
    if (fehler != QNetworkReply::NoError || status < 200 || status >= 300) {
        m_datei->cancelWriting();
        m_datei.reset();
        beenden(false, fehlermeldung(grund(fehler, status, m_adresse), m_adresse), technisch);
        return;
    }
    // After a write error commit is not called at all, and the temporary file is discarded with
    // the reset.
    if (m_schreibfehler || !m_datei->commit()) {
        const QString datei = m_datei->fileName();
        const QString text = m_datei->errorString();
        m_datei.reset();
        beenden(false,
            BlzDownloadFehlgeschlagen + QStringLiteral("\r\nDie Datei %1 konnte nicht geschrieben werden.").arg(datei),
            text);
        return;
    }
    m_datei.reset();
    beenden(true, {}, {});
}

void BlzDownload::beenden(bool erfolg, const QString& meldung, const QString& technisch)
{
    Q_EMIT fertig(erfolg, meldung, technisch);
}

bool BlzDateiEinspielen(const data::Datenquelle& quelle, const QString& datei, const QString& anwender,
    const BLZFortschritt& fortschritt, bool dateiLoeschen)
{
    // The import's result is returned whatever happens to the file; a failed removal is ignored.
    const bool ok = BLZImportieren(quelle, datei, anwender, fortschritt);
    if (dateiLoeschen)
        QFile::remove(datei);
    return ok;
}

} // namespace korvella::admin
