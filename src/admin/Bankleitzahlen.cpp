/*
 * Reads a bank-code file in one of three layouts into memory and writes its rows into table BLZ.
 * lesen loads the whole file, refuses NUL bytes, decodes it and picks the layout from the first
 * line: fixed width, the Bundesbank CSV (header starting "Bankleitzahl" and containing "Merkmal"),
 * or otherwise the positional list. Each reader fills a Bankzeilen whose rows are as wide as its
 * column list. schreiben then adds creation date and user columns where missing and inserts every
 * row through one prepared statement. Every rejection is a DbFehler for operation BLZImportieren
 * on table BLZ.
 */
#include "Bankleitzahlen.h"

#include "core/Logbuch.h"
#include "data/DbFehler.h"
#include "output/CsvFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace korvella::admin {
namespace {

const QString Vorgang = QStringLiteral("BLZImportieren");
const QString Tabelle = QStringLiteral("BLZ");

// The columns the two Bundesbank layouts fill, in this order.
const QStringList BundesbankSpalten{QStringLiteral("BLZ"), QStringLiteral("Name"), QStringLiteral("plz"),
    QStringLiteral("Ort"), QStringLiteral("BIC"), QStringLiteral("PAN")};

// Every row in zeilen holds one value per entry of spalten, in the same order; schreiben indexes
// rows by column position and relies on this.
struct Bankzeilen {
    QStringList spalten;
    std::vector<std::vector<data::Wert>> zeilen;
};

// Always throws, with error number Allgemein, so callers need no return after it.
[[noreturn]] void ablehnen(const QString& text)
{
    throw data::DbFehler(data::fehlernr::Allgemein, text, Vorgang, Tabelle);
}

// Trims the text; a blank or whitespace-only field becomes the empty Wert instead of an empty
// string.
data::Wert textOderNichts(const QString& text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? data::Wert() : data::Wert(t);
}

bool istBankleitzahl(const QString& t)
{
    // Exactly eight characters, each an ASCII digit; other Unicode digits fail the range test.
    if (t.size() != 8)
        return false;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool istFesteBreite(const QString& zeile)
{
    // The length test comes first so that left(8) and zeile[8] are in range: a 149-character line
    // fails before index 8 is read.
    return zeile.size() >= 150 && istBankleitzahl(zeile.left(8)) && (zeile[8] == u'1' || zeile[8] == u'2');
}

// Layout: BLZ 1-8, feature 9, name 10-67, postcode 68-72, town 73-107, short name 108-134,
// PAN 135-139, BIC 140-150, then check method, record number and change marks.
void festeBreiteLesen(output::CsvLeser& leser, QString zeile, Bankzeilen& b)
{
    b.spalten = BundesbankSpalten;
    // The first line was already read by lesen and is passed in, so a do-while handles it before
    // the next read.
    do {
        // In a do-while, continue jumps to the condition, so a blank line still advances to the
        // next one.
        if (zeile.trimmed().isEmpty())
            continue;
        if (!istFesteBreite(zeile))
            ablehnen(QStringLiteral("Zeile %1 der Bankleitzahlendatei hat nicht das Format der Bundesbank.")
                         .arg(leser.zeilennummer()));
        // Takes the layout's 1-based positions. feld(10, 58) reads indexes 9 to 66, which are
        // columns 10 to 67.
        const auto feld = [&zeile](int von, int laenge) { return textOderNichts(zeile.mid(von - 1, laenge)); };
        // Values follow BundesbankSpalten order, so PAN from columns 135-139 goes last, after the
        // BIC.
        b.zeilen.push_back({feld(1, 8), feld(10, 58), feld(68, 5), feld(73, 35), feld(140, 11), feld(135, 5)});
    } while (leser.naechsteZeile(zeile));
}

void bundesbankCsvLesen(output::CsvLeser& leser, const QStringList& kopf, Bankzeilen& b)
{
    // Header names of the Bundesbank's file for the columns of BLZ.
    const QStringList namen{QStringLiteral("Bankleitzahl"), QStringLiteral("Bezeichnung"), QStringLiteral("PLZ"),
        QStringLiteral("Ort"), QStringLiteral("BIC"), QStringLiteral("PAN")};
    // position[k] is the header index of namen[k] (first case-insensitive match), or -1 when the
    // header lacks it.
    std::vector<qsizetype> position;
    for (const QString& name : namen) {
        qsizetype p = -1;
        for (qsizetype i = 0; i < kopf.size() && p < 0; ++i) {
            if (kopf[i].trimmed().compare(name, Qt::CaseInsensitive) == 0)
                p = i;
        }
        // Only Bankleitzahl and Bezeichnung are required. A missing PLZ, Ort, BIC or PAN column
        // stores the empty value in every row.
        if (p < 0 && (name == u"Bankleitzahl" || name == u"Bezeichnung"))
            ablehnen(QStringLiteral("Der Bankleitzahlendatei fehlt die Spalte %1.").arg(name));
        position.push_back(p);
    }
    b.spalten = BundesbankSpalten;
    QString zeile;
    while (leser.naechsteZeile(zeile)) {
        if (zeile.trimmed().isEmpty())
            continue;
        const QStringList felder = output::FelderTeilen(zeile);
        // Fewer fields than header columns fail the file, and extra fields are ignored. This also
        // keeps felder[p] in range, since every p is below kopf.size().
        if (felder.size() < kopf.size())
            ablehnen(
                QStringLiteral("Zeile %1 der Bankleitzahlendatei hat zu wenige Felder.").arg(leser.zeilennummer()));
        std::vector<data::Wert> werte;
        for (const qsizetype p : position)
            werte.push_back(p < 0 ? data::Wert() : textOderNichts(felder[p]));
        // werte[0] is always the Bankleitzahl column, because it comes first in namen and is
        // required.
        if (!istBankleitzahl(werte[0].alsText()))
            ablehnen(QStringLiteral("Zeile %1 der Bankleitzahlendatei hat keine gültige Bankleitzahl.")
                         .arg(leser.zeilennummer()));
        b.zeilen.push_back(std::move(werte));
    }
}

// The list of the update: field n into column n of BLZ.
void listeLesen(data::Verbindung& v, output::CsvLeser& leser, Bankzeilen& b)
{
    // Columns come from the table in the order the connection reports them. The file's first line,
    // already consumed by lesen, is treated as a header and never imported.
    b.spalten = v.Spalten(Tabelle);
    QString zeile;
    while (leser.naechsteZeile(zeile)) {
        if (zeile.trimmed().isEmpty())
            continue;
        const QStringList felder = output::FelderTeilen(zeile);
        // A shorter line is accepted, and its remaining columns keep the default Wert the vector
        // was built with.
        if (felder.size() > b.spalten.size())
            ablehnen(QStringLiteral("Zeile %1 der Bankleitzahlendatei hat mehr Felder als die Tabelle BLZ Spalten.")
                         .arg(leser.zeilennummer()));
        std::vector<data::Wert> werte(static_cast<size_t>(b.spalten.size()));
        for (qsizetype i = 0; i < felder.size(); ++i) {
            const QString& spalte = b.spalten[i];
            // Columns whose name begins with "Datum" (any case) must hold a value that ImportWert
            // turns into a date or date-time; one bad date fails the whole file.
            if (spalte.startsWith(QLatin1String("Datum"), Qt::CaseInsensitive) && !felder[i].trimmed().isEmpty()) {
                const std::optional<data::Wert> datum = output::ImportWert(felder[i].trimmed());
                if (!datum || (datum->typ() != data::Wert::Typ::Datum && datum->typ() != data::Wert::Typ::DatumZeit))
                    ablehnen(QStringLiteral("Zeile %1 der Bankleitzahlendatei: „%2“ ist kein gültiges Datum.")
                                 .arg(leser.zeilennummer())
                                 .arg(felder[i]));
                werte[static_cast<size_t>(i)] = *datum;
            } else {
                // Unlike the Bundesbank layouts, fields are not trimmed here. Only a completely
                // empty field becomes the empty value, while one of spaces is stored as text.
                werte[static_cast<size_t>(i)] = felder[i].isEmpty() ? data::Wert() : data::Wert(felder[i]);
            }
        }
        b.zeilen.push_back(std::move(werte));
    }
}

Bankzeilen lesen(data::Verbindung& v, const QString& datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        throw data::DbFehler(data::fehlernr::DateiNichtGefunden,
            QStringLiteral("Die Bankleitzahlendatei kann nicht gelesen werden: %1").arg(datei), Vorgang, Tabelle);
    const QByteArray bytes = f.readAll();
    // A NUL byte marks the file as binary and rejects it before any decoding.
    if (bytes.contains('\0'))
        ablehnen(QStringLiteral("Die Bankleitzahlendatei ist keine Textdatei."));
    output::CsvLeser leser(output::CsvDekodieren(bytes));
    Bankzeilen b;
    QString erste;
    // An empty file gives no rows. BLZImportieren then returns false, and BankleitzahlenEinlesen
    // writes nothing and returns 0.
    if (!leser.naechsteZeile(erste))
        return b;
    if (istFesteBreite(erste)) {
        festeBreiteLesen(leser, erste, b);
        return b;
    }
    const QStringList kopf = output::FelderTeilen(erste);
    // QStringList::contains compares whole entries ignoring case, so some header field must be
    // exactly "Merkmal". A header starting with "Bankleitzahl" but lacking "Merkmal" goes to
    // listeLesen.
    if (!kopf.isEmpty() && kopf.first().trimmed().compare(QLatin1String("Bankleitzahl"), Qt::CaseInsensitive) == 0
        && kopf.contains(QStringLiteral("Merkmal"), Qt::CaseInsensitive))
        bundesbankCsvLesen(leser, kopf, b);
    else
        listeLesen(v, leser, b);
    return b;
}

// Writes the rows; a row without its own creation date and user gets now and `anwender`.
void schreiben(data::Verbindung& v, Bankzeilen& b, const QString& anwender, const BLZFortschritt& fortschritt)
{
    // Finds the column by exact name, then ignoring case. If it is absent, the column is appended
    // and every row gets an empty value so the rows stay as wide as spalten.
    const auto ergaenzen = [&b](const QString& name) {
        qsizetype i = b.spalten.indexOf(name, 0);
        for (qsizetype k = 0; i < 0 && k < b.spalten.size(); ++k) {
            if (b.spalten[k].compare(name, Qt::CaseInsensitive) == 0)
                i = k;
        }
        if (i < 0) {
            b.spalten << name;
            for (auto& z : b.zeilen)
                z.emplace_back();
            i = b.spalten.size() - 1;
        }
        return static_cast<size_t>(i);
    };
    // For the fixed-width layout's six columns, DatumAnlage becomes index 6 and Anwender index 7.
    const size_t datum = ergaenzen(QStringLiteral("DatumAnlage"));
    const size_t wer = ergaenzen(QStringLiteral("Anwender"));
    // One timestamp serves every row of the run.
    const QDateTime jetzt = QDateTime::currentDateTime();

    QStringList platzhalter;
    for (qsizetype i = 0; i < b.spalten.size(); ++i)
        platzhalter << QStringLiteral("?");
    // Column names come from BundesbankSpalten or the table's own list, never from the file text,
    // with one "?" per column.
    auto einfuegen = v.Vorbereiten(QStringLiteral("INSERT INTO BLZ (%1) VALUES (%2)")
                                       .arg(b.spalten.join(QStringLiteral(", ")), platzhalter.join(u',')));
    // One parameter list is reused for every row, and only the values are replaced each time.
    data::Parameter werte(static_cast<size_t>(b.spalten.size()));
    const int gesamt = static_cast<int>(b.zeilen.size());
    // stand starts at 1, so the first row reports 2 and the last reports gesamt+1. With 3500 rows
    // the maximum is 20000; with 25000 rows it is 25001.
    const int hoechstens = std::max(BLZFortschrittBis, gesamt + 1);
    int stand = 1;
    for (auto& z : b.zeilen) {
        if (z[datum].istNull())
            z[datum] = jetzt;
        if (z[wer].istNull())
            z[wer] = anwender;
        for (size_t i = 0; i < z.size(); ++i)
            werte[i].second = z[i];
        einfuegen->ausfuehren(werte);
        // An empty callback, as BankleitzahlenEinlesen passes, is skipped.
        if (fortschritt)
            fortschritt(++stand, hoechstens);
    }
}

} // namespace

QString BundesbankDateiFinden()
{
    // Looks in the fixed system directory and returns the matching file that sorts last by name.
    const QDir dir(QStringLiteral("/usr/share/ktoblzcheck"));
    const QStringList dateien = dir.entryList({QStringLiteral("blz_*.txt")}, QDir::Files, QDir::Name);
    return dateien.isEmpty() ? QString() : dir.filePath(dateien.last());
}

int BankleitzahlenEinlesen(data::Verbindung& v, const QString& datei, const QString& anwender)
{
    // Opens no transaction and deletes nothing; it only adds rows on the given connection.
    Bankzeilen b = lesen(v, datei);
    schreiben(v, b, anwender, {});
    return static_cast<int>(b.zeilen.size());
}

bool BLZImportieren(
    const data::Datenquelle& quelle, const QString& datei, const QString& anwender, const BLZFortschritt& fortschritt)
{
    return core::Protokolliert(
        quelle, anwender, QStringLiteral("Fehler beim Einlesen der Bankleitzahlen"), Vorgang, false, [&] {
            data::Verbindung v(quelle);
            // The file is parsed completely before the transaction opens, so a malformed file
            // throws before the table is touched.
            Bankzeilen b = lesen(v, datei);
            if (b.zeilen.empty())
                return false;
            // If an insert throws, Commit is never reached and the delete stays uncommitted along
            // with the inserts.
            data::Transaktion transaktion(v, true);
            v.AbfrageAusfuehren(QStringLiteral("qryBLZDeleteForUpdate"));
            schreiben(v, b, anwender, fortschritt);
            transaktion.Commit();
            return true;
        });
}

} // namespace korvella::admin
