#pragma once

#include <QByteArray>

namespace korvella::test {

// A minimal Windows executable image, built byte by byte: headers, one resource section and in it
// a version resource (RT_VERSION, one name, one language) whose fixed record carries the given
// file-type code and file version. 64-bit images have the larger optional header.
inline QByteArray PeAbbild(bool pe64, quint32 dateiart, quint16 major, quint16 minor, quint16 build, quint16 revision)
{
    QByteArray b(0x400, '\0');
    const auto u16 = [&b](int pos, quint32 v) {
        b[pos] = char(v & 0xff);
        b[pos + 1] = char((v >> 8) & 0xff);
    };
    const auto u32 = [&u16](int pos, quint32 v) {
        u16(pos, v & 0xffff);
        u16(pos + 2, v >> 16);
    };
    b[0] = 'M';
    b[1] = 'Z';
    u32(0x3C, 0x80);
    b.replace(0x80, 4, QByteArray("PE\0\0", 4));
    const int coff = 0x84;
    const int optionalLaenge = pe64 ? 240 : 224;
    u16(coff, pe64 ? 0x8664 : 0x14c);
    u16(coff + 2, 1);
    u16(coff + 16, quint32(optionalLaenge));
    const int optional = coff + 20;
    u16(optional, pe64 ? 0x20B : 0x10B);
    const int verzeichnisse = optional + (pe64 ? 112 : 96);
    u32(verzeichnisse - 4, 16);
    u32(verzeichnisse + 16, 0x1000); // resource table: RVA and size
    u32(verzeichnisse + 20, 0x200);
    const int abschnitt = optional + optionalLaenge;
    b.replace(abschnitt, 5, ".rsrc");
    u32(abschnitt + 8, 0x200);
    u32(abschnitt + 12, 0x1000);
    u32(abschnitt + 16, 0x200);
    u32(abschnitt + 20, 0x200);

    const int r = 0x200;
    const quint32 unter = 0x80000000u;
    u16(r + 14, 1); // type directory: RT_VERSION
    u32(r + 16, 16);
    u32(r + 20, 0x18 | unter);
    u16(r + 0x18 + 14, 1); // name directory
    u32(r + 0x18 + 16, 1);
    u32(r + 0x18 + 20, 0x30 | unter);
    u16(r + 0x30 + 14, 1); // language directory
    u32(r + 0x30 + 16, 0x409);
    u32(r + 0x30 + 20, 0x48);
    u32(r + 0x48, 0x1000 + 0x58); // data entry: RVA and size
    u32(r + 0x48 + 4, 92);
    const int v = r + 0x58;
    u16(v, 92);
    u16(v + 2, 52);
    const char* schluessel = "VS_VERSION_INFO";
    for (int i = 0; schluessel[i]; ++i)
        u16(v + 6 + 2 * i, quint32(schluessel[i]));
    const int f = v + 40;
    u32(f, 0xFEEF04BDu);
    u32(f + 4, 0x10000);
    u32(f + 8, (quint32(major) << 16) | minor);
    u32(f + 12, (quint32(build) << 16) | revision);
    u32(f + 16, 0x00090000); // product version, which the reader must not take
    u32(f + 20, 0x00080007);
    u32(f + 32, 0x40004);
    u32(f + 36, dateiart);
    return b;
}

} // namespace korvella::test
