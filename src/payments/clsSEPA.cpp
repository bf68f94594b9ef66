/*
 * Builds the XML text of a payment file piece by piece as UTF-8 bytes. Small helpers append
 * indented start and end tags, leaf elements and one-child wrappers, and maskiert escapes and
 * encodes a value straight into the byte buffer. clsSEPA's Anfuegen maps each property to its
 * element structure, taking version-dependent names from the SepaSchema given to the constructor;
 * Setzen keeps the result per property, while Anfuegen and AnfuegenAscii append to a caller's
 * buffer. Free text passes through SepaZeichensatz and Gekuerzt before it is escaped.
 */
#include "clsSEPA.h"

#include "SepaPruefung.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

namespace korvella::payments {
namespace {

constexpr QByteArrayView Zeilenende("\r\n");
constexpr QByteArrayView Tabulatoren("\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t");

// The pieces appended in one step: a file has some twenty elements per transaction and a run
// may have many thousand transactions, so the buffer is grown once per piece list, not per
// character.
void anhaengen(QByteArray& z, std::initializer_list<QByteArrayView> teile)
{
    // Summing first lets the buffer grow by exactly the total once; each piece is then copied to
    // its place with memcpy.
    qsizetype n = 0;
    for (const QByteArrayView t : teile)
        n += t.size();
    const qsizetype alt = z.size();
    z.resize(alt + n);
    char* p = z.data() + alt;
    for (const QByteArrayView t : teile) {
        std::memcpy(p, t.data(), static_cast<size_t>(t.size()));
        p += t.size();
    }
}

QByteArrayView einzug(int tiefe)
{
    // A negative depth gives no indentation, and any depth above 16 stops at the 16 tabs
    // available.
    return Tabulatoren.first(std::clamp<qsizetype>(tiefe, 0, Tabulatoren.size()));
}

void auf(QByteArray& z, int tiefe, QByteArrayView name)
{
    anhaengen(z, {einzug(tiefe), "<", name, ">", Zeilenende});
}

void zu(QByteArray& z, int tiefe, QByteArrayView name)
{
    anhaengen(z, {einzug(tiefe), "</", name, ">", Zeilenende});
}

// Element content, encoded as UTF-8 on the way: the three characters XML reserves become
// entities; tab and line breaks become character references so that the value survives and every
// element keeps its own line; other control characters cannot stand in an XML 1.0 document at
// all and are left out, as is half of a broken surrogate pair.
void maskiert(QByteArray& z, const QString& wert)
{
    const qsizetype n = wert.size();
    // No UTF-16 unit takes more than five bytes here ("&amp;", three bytes of UTF-8, or four
    // for a pair of two units).
    const qsizetype alt = z.size();
    // Sized for the worst case before writing through a raw pointer, then cut to the bytes used;
    // the pointer is taken after the resize because growing may move the data.
    z.resize(alt + 5 * n);
    char* const anfang = z.data();
    char* p = anfang + alt;
    const auto text = [&p](const char* t) {
        while (*t)
            *p++ = *t++;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = wert.at(i).unicode();
        // Below 0x80 one byte; below 0x800 two, é (U+00E9) giving 0xC3 0xA9; other units of the
        // basic plane three; a complete surrogate pair four.
        if (c < 0x80) {
            switch (c) {
            case u'&':
                text("&amp;");
                break;
            case u'<':
                text("&lt;");
                break;
            case u'>':
                text("&gt;");
                break;
            case u'\t':
                text("&#9;");
                break;
            case u'\n':
                text("&#10;");
                break;
            case u'\r':
                text("&#13;");
                break;
            default:
                // Printable ASCII and DEL are copied; the remaining C0 control characters are
                // dropped.
                if (c >= 0x20)
                    *p++ = static_cast<char>(c);
            }
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            // A pair is encoded as one code point and its low unit consumed with ++i; a lone high
            // or low surrogate writes nothing.
            if (QChar::isHighSurrogate(c) && i + 1 < n && wert.at(i + 1).isLowSurrogate()) {
                const char32_t u = QChar::surrogateToUcs4(static_cast<char16_t>(c), wert.at(++i).unicode());
                *p++ = static_cast<char>(0xF0 | (u >> 18));
                *p++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
                *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *p++ = static_cast<char>(0x80 | (u & 0x3F));
            }
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // p - anfang counts from the buffer start, so the content that was there before stays.
    z.resize(p - anfang);
}

void blatt(QByteArray& z, int tiefe, QByteArrayView name, const QString& wert, QByteArrayView attribut = {})
{
    // Only InstdAmt passes an attribute (Ccy="EUR"); start tag, value and end tag share one line.
    if (attribut.isEmpty())
        anhaengen(z, {einzug(tiefe), "<", name, ">"});
    else
        anhaengen(z, {einzug(tiefe), "<", name, " ", attribut, ">"});
    maskiert(z, wert);
    anhaengen(z, {"</", name, ">", Zeilenende});
}

// An element with one child that holds the value: <aussen><innen>v</innen></aussen>.
void gehuellt(QByteArray& z, int tiefe, QByteArrayView aussen, QByteArrayView innen, const QString& wert)
{
    auf(z, tiefe, aussen);
    blatt(z, tiefe + 1, innen, wert);
    zu(z, tiefe, aussen);
}

} // namespace

// The BIC element name is converted to UTF-8 once here rather than for every agent written.
clsSEPA::clsSEPA(const SepaSchema& schema)
    : m_schema(schema)
    , m_bicElement(schema.bicElement.toUtf8())
{
}

QString clsSEPA::Gekuerzt(const QString& text, int maximum)
{
    // A QString counts UTF-16 units, never fewer than code points.
    if (text.size() <= maximum)
        return text;
    // Advances ende by one unit per character, or two for a complete surrogate pair: for "a", a
    // pair, "b" and maximum 2, ende goes to 1 and then 3, keeping "a" and the pair.
    qsizetype ende = 0;
    for (int zeichen = 0; zeichen < maximum && ende < text.size(); ++zeichen)
        ende += (text.at(ende).isHighSurrogate() && ende + 1 < text.size() && text.at(ende + 1).isLowSurrogate()) ? 2
                                                                                                                  : 1;
    return text.left(ende);
}

QString clsSEPA::Kopfzeilen(const SepaSchema& schema, const QString& webadresse)
{
    // A comment may not contain "--" nor span lines; the address is an installation setting.
    QString adresse;
    for (const QChar c : webadresse) {
        // Control characters are dropped and a hyphen directly after a kept hyphen is skipped, so
        // "a---b" becomes "a-b".
        if (c.unicode() >= 0x20 && !(c == u'-' && adresse.endsWith(u'-')))
            adresse += c;
    }
    const QString ns = schema.namensraum();
    // The multi-argument arg fills %1 to %3 in one pass, so a percent sign in the address is not
    // substituted again; %2 appears twice and gets the namespace both times.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<!-- Mit Korvella erstellt. Info unter: %1 -->\r\n"
                          "<Document xmlns=\"%2\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xsi:schemaLocation=\"%2 %3.xsd\">")
        .arg(adresse, ns, schema.nachricht);
}

void clsSEPA::Setzen(Eigenschaft eigenschaft, const QString& wert, int tiefe)
{
    // The property indexes the fragment array, so it must be below AnzahlEigenschaften; resize(0)
    // empties the old fragment, so setting it again replaces rather than appends.
    QByteArray& z = m_fragmente[eigenschaft];
    z.resize(0);
    Anfuegen(z, eigenschaft, wert, tiefe);
}

void clsSEPA::AnfuegenAscii(QByteArray& z, Eigenschaft eigenschaft, QByteArrayView wert, int tiefe)
{
    // The value is inserted as raw bytes with no escaping, so the caller has to pass ASCII free of
    // & < > and control characters.
    const auto blattAscii = [&z, &wert](int t, QByteArrayView name, QByteArrayView attribut = {}) {
        if (attribut.isEmpty())
            anhaengen(z, {einzug(t), "<", name, ">", wert, "</", name, ">", Zeilenende});
        else
            anhaengen(z, {einzug(t), "<", name, " ", attribut, ">", wert, "</", name, ">", Zeilenende});
    };
    switch (eigenschaft) {
    case PmtId:
        auf(z, tiefe, "PmtId");
        blattAscii(tiefe + 1, "EndToEndId");
        zu(z, tiefe, "PmtId");
        break;
    case InstdAmt:
        blattAscii(tiefe, "InstdAmt", "Ccy=\"EUR\"");
        break;
    case DtOfSgntr:
        blattAscii(tiefe, "DtOfSgntr");
        break;
    case AmdmntInd:
        blattAscii(tiefe, "AmdmntInd");
        break;
    case MndtId:
        blattAscii(tiefe, "MndtId");
        break;
    default:
        // Elements with inner structure or free text take the checked path.
        throw std::logic_error("clsSEPA::AnfuegenAscii: kein einfaches Element");
    }
}

void clsSEPA::Anfuegen(QByteArray& z, Eigenschaft eigenschaft, const QString& wert, int tiefe) const
{
    switch (eigenschaft) {
    case DokumentSchema:
        // The header lines are appended as UTF-8 plus CR LF without indentation; tiefe is not used
        // here.
        z += wert.toUtf8();
        z += Zeilenende;
        break;
    case MsgID:
        blatt(z, tiefe, "MsgId", wert);
        break;
    case CreDtTm:
        blatt(z, tiefe, "CreDtTm", wert);
        break;
    case NbOfTxs:
        blatt(z, tiefe, "NbOfTxs", wert);
        break;
    case CtrlSum:
        blatt(z, tiefe, "CtrlSum", wert);
        break;
    case InitgPty:
    case Cdtr:
    case Dbtr: {
        // The parties of these messages carry their name only.
        const QByteArrayView name = eigenschaft == InitgPty ? "InitgPty" : (eigenschaft == Cdtr ? "Cdtr" : "Dbtr");
        auf(z, tiefe, name);
        // The name goes through the Nm case, so it is converted and cut to 70 characters like any
        // other name.
        Anfuegen(z, Nm, wert, tiefe + 1);
        zu(z, tiefe, name);
        break;
    }
    case PmtInfID:
        blatt(z, tiefe, "PmtInfId", wert);
        break;
    case PmtMtd:
        blatt(z, tiefe, "PmtMtd", wert);
        break;
    case BtchBookg:
        blatt(z, tiefe, "BtchBookg", wert);
        break;
    case SvcLvl:
        gehuellt(z, tiefe, "SvcLvl", "Cd", wert);
        break;
    case LclInstrm:
        gehuellt(z, tiefe, "LclInstrm", "Cd", wert);
        break;
    case SeqTp:
        blatt(z, tiefe, "SeqTp", wert);
        break;
    case ReqdColltnDt:
        blatt(z, tiefe, "ReqdColltnDt", wert);
        break;
    case ReqdExctnDt:
        // Aktuell wraps the date as <ReqdExctnDt><Dt>…</Dt></ReqdExctnDt>; Alt writes it directly
        // in ReqdExctnDt.
        if (m_schema.ausfuehrungMitDt)
            gehuellt(z, tiefe, "ReqdExctnDt", "Dt", wert);
        else
            blatt(z, tiefe, "ReqdExctnDt", wert);
        break;
    case CdtrAcct:
    case DbtrAcct: {
        const QByteArrayView name = eigenschaft == CdtrAcct ? "CdtrAcct" : "DbtrAcct";
        auf(z, tiefe, name);
        gehuellt(z, tiefe + 1, "Id", "IBAN", wert);
        zu(z, tiefe, name);
        break;
    }
    case CdtrAgt:
    case DbtrAgt: {
        const QByteArrayView name = eigenschaft == CdtrAgt ? "CdtrAgt" : "DbtrAgt";
        auf(z, tiefe, name);
        Anfuegen(z, FinInstnId, wert, tiefe + 1);
        zu(z, tiefe, name);
        break;
    }
    case FinInstnId:
        // The schema's mitgliedOhneBicAlsOthr is not read here; a caller that must leave an agent
        // without BIC out has to skip CdtrAgt or DbtrAgt itself.
        if (wert.isEmpty()) {
            auf(z, tiefe, "FinInstnId");
            gehuellt(z, tiefe + 1, "Othr", "Id", QStringLiteral("NOTPROVIDED"));
            zu(z, tiefe, "FinInstnId");
        } else {
            gehuellt(z, tiefe, "FinInstnId", m_bicElement, wert);
        }
        break;
    case ChrgBr:
        blatt(z, tiefe, "ChrgBr", wert);
        break;
    case CdtSchmeId:
        // The element written is CdtrSchmeId with five nested levels: at tiefe 2 its lines are
        // indented by 2 to 6 tabs, and the scheme name is always SEPA.
        auf(z, tiefe, "CdtrSchmeId");
        auf(z, tiefe + 1, "Id");
        auf(z, tiefe + 2, "PrvtId");
        auf(z, tiefe + 3, "Othr");
        blatt(z, tiefe + 4, "Id", wert);
        gehuellt(z, tiefe + 4, "SchmeNm", "Prtry", QStringLiteral("SEPA"));
        zu(z, tiefe + 3, "Othr");
        zu(z, tiefe + 2, "PrvtId");
        zu(z, tiefe + 1, "Id");
        zu(z, tiefe, "CdtrSchmeId");
        break;
    case PmtId:
        gehuellt(z, tiefe, "PmtId", "EndToEndId", wert);
        break;
    case InstdAmt:
        blatt(z, tiefe, "InstdAmt", wert, "Ccy=\"EUR\"");
        break;
    case MndtId:
        blatt(z, tiefe, "MndtId", wert);
        break;
    case DtOfSgntr:
        blatt(z, tiefe, "DtOfSgntr", wert);
        break;
    case AmdmntInd:
        blatt(z, tiefe, "AmdmntInd", wert);
        break;
    case Nm:
        // The character-set conversion comes before the cut because it can lengthen text (Æ
        // becomes AE); afterwards every character is one unit, so 70 code points are 70 units.
        blatt(z, tiefe, "Nm", Gekuerzt(SepaZeichensatz(wert), NameMaximum));
        break;
    case Ustrd:
        blatt(z, tiefe, "Ustrd", Gekuerzt(SepaZeichensatz(wert), ZweckMaximum));
        break;
    case AnzahlEigenschaften:
        break;
    }
}

} // namespace korvella::payments
