#pragma once

#include "data/Wert.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace korvella::output {

// The exchange files: lines ending in CR LF, fields separated by ";", one header line of column
// names, Windows-1252. A value holding the separator, a line break or a double quote is written
// in double quotes with inner quotes doubled; every other value is written as it stands, so
// files without quotes read as they always did.

inline const QChar CsvTrenner = u';';

// Windows-1252. Characters the code page lacks are written as "?".
QByteArray CsvKodieren(const QString& text);
QString CsvDekodieren(QByteArrayView bytes);
// True when every character of the text has a place in the code page.
bool CsvDarstellbar(const QString& text);

// The fields of one line (a line may span several file lines inside quotes), leading blanks of
// each field removed. A field counts as quoted only when it starts with a quote and its closing
// quote is followed by the separator or the end of the line; otherwise it is taken as it stands.
QStringList FelderTeilen(const QString& zeile, QChar trenner = CsvTrenner);
// The same as views into the line (a quoted field with doubled quotes into `puffer`), without a
// copy per field; valid while the line and `puffer` are.
void FelderAnsehen(
    const QString& zeile, std::vector<QStringView>& felder, std::vector<QString>& puffer, QChar trenner = CsvTrenner);

// The n-th field (from 1) of the line, leading blanks removed; "" when the line has fewer fields.
QString FeldLesen(const QString& zeile, int n, QChar trenner = CsvTrenner);

// One field as written: carriage returns become a blank; quoted when needed (see above).
QString FeldSchreiben(const QString& wert, QChar trenner = CsvTrenner);
// One line without its line end.
QString ZeileSchreiben(const QStringList& felder, QChar trenner = CsvTrenner);

// Reads the lines of a file's text one by one; a quoted field may hold line breaks, which join
// the file lines it spans. A quote that is never closed is taken as an ordinary character.
class CsvLeser {
public:
    explicit CsvLeser(QString text);

    // The next line without its line end; false at the end of the text.
    bool naechsteZeile(QString& zeile);
    // The file line the last returned line started on (from 1).
    int zeilennummer() const { return m_zeilennummer; }

private:
    void zeilenendeUeberspringen();

    QString m_text;
    qsizetype m_pos = 0;
    int m_gelesen = 0;
    int m_zeilennummer = 0;
};

// A field of an import file as a value for the table: "" is no value, "Wahr"/"WAHR" and
// "Falsch"/"FALSCH" are true and false, "DD.MM.YYYY" (with "hh:mm[:ss]") a date, a whole
// number without a leading zero an integer, a number with a decimal comma a double; any other
// text stays text (postcodes and telephone numbers with a leading zero keep it).
// Returns nothing for a text written like a date that is no date ("31.02.2013").
std::optional<data::Wert> ImportWert(QStringView feld);

// A value as the list shows it and the export writes it: numbers with a decimal comma and no
// thousands separator, dates as "DD.MM.YYYY", date and time as "DD.MM.YYYY hh:mm:ss" (the date
// alone at midnight), true/false as "Wahr"/"Falsch", texts as they stand.
QString AnzeigeText(const data::Wert& wert);

} // namespace korvella::output
