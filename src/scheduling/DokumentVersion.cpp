/*
 * Reads the version resource of a PE file without loading the whole file. Abbild performs every
 * file access with bounds checks. PeLeser follows the headers from the MZ stub to the PE
 * signature, reads the section table to turn RVAs into file offsets, and descends the three-level
 * resource tree to the first version entry. It then parses the fixed record from those bytes. Any
 * failed check yields nullopt, which DateiversionLesen turns into the default Dateiversion.
 */
#include "DokumentVersion.h"

#include <QFile>

#include <algorithm>
#include <optional>
#include <vector>

namespace korvella::scheduling {
namespace {

constexpr quint32 RtVersion = 16;
constexpr quint32 Unterverzeichnis = 0x80000000u;
constexpr quint32 FixedSignatur = 0xFEEF04BDu;
// Far more than any version record; a damaged size never makes the reader take more.
constexpr qint64 HoechstensLesen = 64 * 1024;

// Bounds-checked little-endian reads from a file: a damaged image gives nullopt, never a read
// outside the file or a huge allocation.
class Abbild {
public:
    explicit Abbild(QFile& datei)
        : m_datei(datei)
        , m_groesse(datei.size())
    {
    }

    QByteArray bytes(qint64 ab, qint64 anzahl) const
    {
        // Testing ab against m_groesse - anzahl, rather than ab + anzahl against the size, keeps
        // the sum from overflowing. A failed seek or short read yields an empty array, which
        // callers detect by its size.
        if (ab < 0 || anzahl < 0 || anzahl > HoechstensLesen || ab > m_groesse - anzahl || !m_datei.seek(ab))
            return {};
        QByteArray b = m_datei.read(anzahl);
        return b.size() == anzahl ? b : QByteArray();
    }

    std::optional<quint32> u32(qint64 ab) const { return zahl(ab, 4); }
    std::optional<quint32> u16(qint64 ab) const { return zahl(ab, 2); }

private:
    std::optional<quint32> zahl(qint64 ab, int breite) const
    {
        const QByteArray b = bytes(ab, breite);
        if (b.size() != breite)
            return std::nullopt;
        quint32 r = 0;
        // The bytes are little-endian: for bytes 34 12 the loop builds 0x12, then 0x1234.
        for (int i = breite - 1; i >= 0; --i)
            r = (r << 8) | static_cast<quint8>(b[i]);
        return r;
    }

    QFile& m_datei;
    qint64 m_groesse;
};

struct Abschnitt {
    quint32 adresse; // virtual address
    quint32 laenge; // the larger of virtual and raw size
    quint32 rohLaenge;
    quint32 rohAb;
};

quint32 leLesen(const QByteArray& b, qsizetype ab)
{
    quint32 r = 0;
    for (int i = 3; i >= 0; --i)
        r = (r << 8) | static_cast<quint8>(b[ab + i]);
    return r;
}

class PeLeser {
public:
    explicit PeLeser(QFile& datei)
        : m_a(datei)
    {
    }

    std::optional<Dateiversion> lesen()
    {
        const QByteArray mz = m_a.bytes(0, 2);
        if (mz != "MZ")
            return std::nullopt;
        // Offset 0x3C of the DOS header holds the file offset of the PE signature.
        const auto pe = m_a.u32(0x3C);
        if (!pe || m_a.bytes(*pe, 4) != QByteArray("PE\0\0", 4))
            return std::nullopt;
        // The COFF header follows the four signature bytes: the section count is at +2, the
        // optional-header size at +16 and the optional header itself at +20.
        const qint64 coff = qint64(*pe) + 4;
        const auto abschnitte = m_a.u16(coff + 2);
        const auto optionalLaenge = m_a.u16(coff + 16);
        const qint64 optional = coff + 20;
        const auto magic = m_a.u16(optional);
        if (!abschnitte || !optionalLaenge || !magic)
            return std::nullopt;
        qint64 verzeichnisse = 0;
        // The optional-header magic tells 32-bit from 64-bit images. Their data directories start
        // 96 and 112 bytes into it, with the directory count in the four bytes just before.
        if (*magic == 0x10B)
            verzeichnisse = 96;
        else if (*magic == 0x20B)
            verzeichnisse = 112;
        else
            return std::nullopt;
        const auto anzahlVerzeichnisse = m_a.u32(optional + verzeichnisse - 4);
        // The resource directory is entry 2, and entries are 8 bytes each, so the header must list
        // at least three and its declared size must hold them.
        if (!anzahlVerzeichnisse || *anzahlVerzeichnisse < 3 || verzeichnisse + 3 * 8 > *optionalLaenge)
            return std::nullopt;
        const auto ressourcenRva = m_a.u32(optional + verzeichnisse + 2 * 8);
        if (!ressourcenRva || *ressourcenRva == 0)
            return std::nullopt;
        const qint64 tabelle = optional + *optionalLaenge;
        // The section table follows the optional header at 40 bytes per section. Each entry gives
        // virtual size, virtual address, raw size and raw file offset at 8, 12, 16 and 20.
        for (quint32 i = 0; i < *abschnitte; ++i) {
            const QByteArray k = m_a.bytes(tabelle + qint64(i) * 40, 40);
            if (k.size() != 40)
                return std::nullopt;
            const quint32 virtuell = leLesen(k, 8), adresse = leLesen(k, 12), roh = leLesen(k, 16);
            m_abschnitte.push_back({adresse, std::max(virtuell, roh), roh, leLesen(k, 20)});
        }
        // The resource root is addressed by RVA, and every offset inside the tree is relative to
        // its file offset.
        const auto wurzel = dateiAb(*ressourcenRva);
        if (!wurzel)
            return std::nullopt;
        m_wurzel = *wurzel;
        // Type RT_VERSION, then its first name and first language.
        const auto name = eintrag(0, RtVersion);
        // The high bit marks an entry that points to another directory. The type and name levels
        // must have it; the language level must not, since that level leads to the data entry.
        if (!name || !(*name & Unterverzeichnis))
            return std::nullopt;
        const auto sprache = eintrag(*name & ~Unterverzeichnis, std::nullopt);
        if (!sprache || !(*sprache & Unterverzeichnis))
            return std::nullopt;
        const auto daten = eintrag(*sprache & ~Unterverzeichnis, std::nullopt);
        if (!daten || (*daten & Unterverzeichnis))
            return std::nullopt;
        // The data entry holds the RVA and the length of the version bytes. The read of those
        // bytes is capped at HoechstensLesen.
        const auto datenRva = m_a.u32(m_wurzel + *daten);
        const auto datenLaenge = m_a.u32(m_wurzel + *daten + 4);
        if (!datenRva || !datenLaenge)
            return std::nullopt;
        const auto datenAb = dateiAb(*datenRva);
        if (!datenAb)
            return std::nullopt;
        return versionsblock(m_a.bytes(*datenAb, std::min<qint64>(*datenLaenge, HoechstensLesen)));
    }

private:
    std::optional<qint64> dateiAb(quint32 rva) const
    {
        // Maps an RVA to a file offset through the section that contains it. For example, with
        // adresse 0x1000 and rohAb 0x400, RVA 0x1234 lies at file offset 0x634. An RVA past the
        // section's raw bytes has no data in the file and yields nullopt.
        for (const Abschnitt& s : m_abschnitte)
            if (rva >= s.adresse && rva - s.adresse < s.laenge) {
                const quint32 innen = rva - s.adresse;
                if (innen >= s.rohLaenge)
                    return std::nullopt;
                return qint64(s.rohAb) + innen;
            }
        return std::nullopt;
    }

    // The offset field of the directory entry with the given id (or the first entry), read from
    // the directory at `verzeichnis` (relative to the resource root).
    std::optional<quint32> eintrag(quint32 verzeichnis, std::optional<quint32> id) const
    {
        const qint64 ab = m_wurzel + verzeichnis;
        // A directory is a 16-byte header, whose last two 16-bit fields count the named and
        // numbered entries, followed by 8-byte entries.
        const auto benannt = m_a.u16(ab + 12);
        const auto nummeriert = m_a.u16(ab + 14);
        if (!benannt || !nummeriert)
            return std::nullopt;
        const quint32 alle = *benannt + *nummeriert;
        for (quint32 i = 0; i < alle; ++i) {
            const QByteArray e = m_a.bytes(ab + 16 + qint64(i) * 8, 8);
            if (e.size() != 8)
                return std::nullopt;
            const quint32 name = leLesen(e, 0);
            // Named entries carry the high bit, so they never equal a numeric id. Without an id,
            // the first entry is taken.
            if (!id || (!(name & Unterverzeichnis) && name == *id))
                return leLesen(e, 4);
        }
        return std::nullopt;
    }

    // VS_VERSIONINFO: length, value length, type, the key "VS_VERSION_INFO" in UTF-16, padding
    // to 32 bits, then the fixed record.
    static std::optional<Dateiversion> versionsblock(const QByteArray& b)
    {
        if (b.size() < 6)
            return std::nullopt;
        const quint32 wertLaenge = static_cast<quint8>(b[2]) | (static_cast<quint8>(b[3]) << 8);
        qsizetype pos = 6;
        // Skips the UTF-16 key up to its two-byte terminator, steps past it, then rounds up to a
        // multiple of four. A key ending at 36 gives 38, which rounds to 40.
        while (pos + 1 < b.size() && (b[pos] != 0 || b[pos + 1] != 0))
            pos += 2;
        pos += 2;
        pos = (pos + 3) & ~qsizetype(3);
        // The fixed record is 52 bytes, so both the declared value length and the bytes read must
        // cover it. Its signature is checked before any field is used, and every later read ends
        // by pos + 40.
        if (wertLaenge < 52 || pos + 52 > b.size() || leLesen(b, pos) != FixedSignatur)
            return std::nullopt;
        const quint32 hoch = leLesen(b, pos + 8), tief = leLesen(b, pos + 12);
        Dateiversion v;
        v.FileType = DateiartText(leLesen(b, pos + 36));
        v.FileVersion
            = QStringLiteral("%1.%2.%3.%4").arg(hoch >> 16).arg(hoch & 0xFFFF).arg(tief >> 16).arg(tief & 0xFFFF);
        return v;
    }

    Abbild m_a;
    std::vector<Abschnitt> m_abschnitte;
    qint64 m_wurzel = 0;
};

} // namespace

QString DateiartText(quint32 code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Unbekannt");
    case 1:
        return QStringLiteral("Anwendung");
    case 2:
        return QStringLiteral("Dynamic Link Library (DLL)");
    case 3:
        return QStringLiteral("Geräte Trieber");
    case 4:
        return QStringLiteral("Schriftart");
    case 5:
        return QStringLiteral("Virtueller Geräte Treiber");
    case 7:
        return QStringLiteral("Static Library");
    default:
        return {};
    }
}

Dateiversion DateiversionLesen(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return PeLeser(datei).lesen().value_or(Dateiversion{});
}

} // namespace korvella::scheduling
