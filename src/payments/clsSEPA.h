#pragma once

#include "SepaFormat.h"

#include <QByteArray>
#include <QString>

#include <array>

namespace korvella::payments {

// The elements of a payment file. Setting a property turns the value into its finished XML
// fragment: the element's tags (with the inner elements it always carries), the value escaped
// for XML and, where the element is free text, put into the banks' character set
// (SepaZeichensatz) and cut to the schema's maximum, every line indented
// with `tiefe` tabs and ended by CR LF. Reading a property returns that fragment as UTF-8.
// The container tags (GrpHdr, PmtInf, Amt, ...) are written by the writers themselves.
class clsSEPA {
public:
    enum Eigenschaft {
        DokumentSchema, // the three header lines, taken as they are
        MsgID,
        CreDtTm,
        NbOfTxs,
        CtrlSum,
        InitgPty,
        PmtInfID,
        PmtMtd,
        BtchBookg,
        SvcLvl,
        LclInstrm,
        SeqTp,
        ReqdColltnDt,
        ReqdExctnDt,
        Cdtr,
        Dbtr,
        CdtrAcct,
        DbtrAcct,
        CdtrAgt,
        DbtrAgt,
        ChrgBr,
        CdtSchmeId,
        PmtId,
        InstdAmt,
        MndtId,
        DtOfSgntr,
        AmdmntInd,
        FinInstnId, // an empty BIC becomes Othr/Id NOTPROVIDED
        Nm,
        Ustrd,
        AnzahlEigenschaften
    };

    // Longest texts the schemas take for names and remittance lines.
    static constexpr int NameMaximum = 70;
    static constexpr int ZweckMaximum = 140;

    explicit clsSEPA(const SepaSchema& schema);

    void Setzen(Eigenschaft eigenschaft, const QString& wert, int tiefe);
    const QByteArray& Fragment(Eigenschaft eigenschaft) const { return m_fragmente[eigenschaft]; }
    // The fragment Setzen would make, appended to `ziel` instead of kept: a file's transactions
    // are written this way, without a copy per element.
    void Anfuegen(QByteArray& ziel, Eigenschaft eigenschaft, const QString& wert, int tiefe) const;
    // The same for a value of plain ASCII that needs no escaping or conversion (numbers, dates,
    // codes), for a leaf element (PmtId's EndToEndId included); InstdAmt gets its currency.
    static void AnfuegenAscii(QByteArray& ziel, Eigenschaft eigenschaft, QByteArrayView wert, int tiefe);

    const SepaSchema& schema() const { return m_schema; }

    // XML declaration, the comment naming the program and `webadresse`, and the Document start
    // tag with the message's namespace and schema location; lines joined by CR LF.
    static QString Kopfzeilen(const SepaSchema& schema, const QString& webadresse);

    // The first `maximum` characters (Unicode code points, as the schema counts them).
    static QString Gekuerzt(const QString& text, int maximum);

private:
    SepaSchema m_schema;
    QByteArray m_bicElement;
    std::array<QByteArray, AnzahlEigenschaften> m_fragmente;
};

} // namespace korvella::payments
