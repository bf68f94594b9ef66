/*
 * The names given by the caller are resolved through Verbindung's TabellenName and SpaltenName
 * before the backend is asked for a handle; the classes then pass pieces through to that handle.
 * BlobLeser also keeps its position against the size it read once, at construction.
 */
#include "Blobstrom.h"

#include "DbFehler.h"
#include "Verbindung.h"

namespace korvella::data {

BlobSchreiber::BlobSchreiber(Verbindung& verbindung, const QString& tabelle, const QString& spalte,
    const QString& schluesselSpalte, const Wert& schluessel, qint64 groesse)
{
    // A negative size is refused before the backend is called.
    if (groesse < 0)
        throw DbFehler(fehlernr::Allgemein, QStringLiteral("Ungültige Größe eines Binärwerts."),
            QStringLiteral("Binärwert schreiben"), tabelle);
    // Column names are resolved against the resolved table name t, not the name the caller gave.
    const QString t = verbindung.TabellenName(tabelle);
    m_ziel = verbindung.backend().blobSchreiben(
        t, verbindung.SpaltenName(t, spalte), verbindung.SpaltenName(t, schluesselSpalte), schluessel, groesse);
}

BlobSchreiber::~BlobSchreiber() = default;

void BlobSchreiber::schreiben(QByteArrayView teil)
{
    m_ziel->schreiben(teil);
}

void BlobSchreiber::abschliessen()
{
    m_ziel->abschliessen();
}

BlobLeser::BlobLeser(Verbindung& verbindung, const QString& tabelle, const QString& spalte,
    const QString& schluesselSpalte, const Wert& schluessel)
{
    const QString t = verbindung.TabellenName(tabelle);
    m_quelle = verbindung.backend().blobLesen(
        t, verbindung.SpaltenName(t, spalte), verbindung.SpaltenName(t, schluesselSpalte), schluessel);
    m_groesse = m_quelle->groesse();
}

BlobLeser::~BlobLeser() = default;

QByteArray BlobLeser::lesen(qint64 hoechstens)
{
    if (amEnde() || hoechstens <= 0)
        return {};
    // Each request is capped at the bytes that remain. An empty piece before the end means the
    // value is shorter than its reported size, and it throws rather than letting a read loop spin
    // forever.
    QByteArray teil = m_quelle->lesen(m_position, std::min(hoechstens, m_groesse - m_position));
    if (teil.isEmpty())
        throw DbFehler(fehlernr::DatentraegerFehler, QStringLiteral("Der Binärwert endet vor seiner Größe."),
            QStringLiteral("Binärwert lesen"));
    m_position += teil.size();
    return teil;
}

} // namespace korvella::data
