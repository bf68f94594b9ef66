#pragma once

#include "admin/Bankleitzahlen.h"
#include "core/Programmordner.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;
class QTimer;

namespace korvella::admin {

// The Bundesbank's published bank-code file (fixed-width text), which BLZImportieren reads.
inline const QString BlzStandardAdresse
    = QStringLiteral("https://www.bundesbank.de/resource/blob/602632/latest/mL/blz-aktuell-txt-data.txt");

// Where the update fetches the list: korvella.ini [BLZ] Url, else the Bundesbank's file.
QString BlzAdresse(const core::Programmordner& ordner);
// The downloaded list in the program folder, deleted again after the import.
QString BlzDownloadDatei(const core::Programmordner& ordner);

// One HTTP GET of the bank-code list into a file. The body is written while it arrives and the
// file takes its name only when the response is complete and successful, so a failed transfer
// leaves no half file behind. Only http and https addresses are fetched.
class BlzDownload : public QObject {
    Q_OBJECT
public:
    explicit BlzDownload(QObject* eltern = nullptr);
    ~BlzDownload() override;

    // A transfer that receives nothing for this long is given up (milliseconds).
    void setzeZeitlimit(int millisekunden);
    // Starts the transfer; false (with fertig already told) when the address cannot be fetched.
    bool starten(const QString& adresse, const QString& datei);
    bool laeuft() const { return !m_antwort.isNull(); }

Q_SIGNALS:
    // Bytes received so far and in all (-1 while the server has not said).
    void fortschritt(qint64 empfangen, qint64 gesamt);
    // Once per start. On failure `meldung` is the German text for the user and `technisch` what
    // the network layer said, for the error log.
    void fertig(bool erfolg, const QString& meldung, const QString& technisch);

private:
    void datenLesen();
    void abgeschlossen();
    void beenden(bool erfolg, const QString& meldung, const QString& technisch);

    QNetworkAccessManager* m_netz;
    QPointer<QNetworkReply> m_antwort;
    std::unique_ptr<QSaveFile> m_datei;
    QUrl m_adresse;
    int m_zeitlimit = 60000;
    bool m_schreibfehler = false;
};

// The first line of the message of a failed download.
inline const QString BlzDownloadFehlgeschlagen
    = QStringLiteral("Die Bankleitzahlen konnten nicht heruntergeladen werden.");

// Replaces the bank codes with the rows of the file (BLZImportieren). With `dateiLoeschen` (the
// downloaded list) the file is deleted afterwards, whether the import worked or not: a next try
// fetches it again. A file the user chose stays. Failures are logged by the import; false then.
bool BlzDateiEinspielen(const data::Datenquelle& quelle, const QString& datei, const QString& anwender,
    const BLZFortschritt& fortschritt, bool dateiLoeschen);

} // namespace korvella::admin
