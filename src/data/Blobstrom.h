#pragma once

#include "Backend.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace korvella::data {

class Verbindung;

// Size of the pieces the streaming callers move at a time: large values never sit in memory whole.
inline constexpr qint64 BlobTeilgroesse = qint64(1) << 20;

// Writes one binary column of one row piece by piece (on the embedded engine through its
// incremental blob handle, on the server through a session table joined at the end). Table and
// column names are checked against the catalogue. Run it inside a transaction: until
// abschliessen() the column holds no valid value.
class BlobSchreiber {
public:
    BlobSchreiber(Verbindung& verbindung, const QString& tabelle, const QString& spalte,
        const QString& schluesselSpalte, const Wert& schluessel, qint64 groesse);
    ~BlobSchreiber();
    BlobSchreiber(const BlobSchreiber&) = delete;
    BlobSchreiber& operator=(const BlobSchreiber&) = delete;

    void schreiben(QByteArrayView teil);
    // Throws unless exactly the announced number of bytes was written.
    void abschliessen();

private:
    std::unique_ptr<BlobSchreibziel> m_ziel;
};

// Reads one binary column of one row piece by piece, from the start to the end. A Null column
// reads as empty. 3021 when no row has the key.
class BlobLeser {
public:
    BlobLeser(Verbindung& verbindung, const QString& tabelle, const QString& spalte, const QString& schluesselSpalte,
        const Wert& schluessel);
    ~BlobLeser();
    BlobLeser(const BlobLeser&) = delete;
    BlobLeser& operator=(const BlobLeser&) = delete;

    qint64 groesse() const { return m_groesse; }
    bool amEnde() const { return m_position >= m_groesse; }
    // The next piece of at most `hoechstens` bytes; empty at the end.
    QByteArray lesen(qint64 hoechstens = BlobTeilgroesse);

private:
    std::unique_ptr<BlobLesequelle> m_quelle;
    qint64 m_groesse = 0;
    qint64 m_position = 0;
};

} // namespace korvella::data
