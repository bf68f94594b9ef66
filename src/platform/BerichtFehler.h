#pragma once

#include <QString>

#include <stdexcept>

namespace korvella::platform {

// Codes of the report engine's error event: what went wrong while a report was printed, shown or
// written. The numbers are those the program's error handler maps to its messages.
namespace berichtfehler {
constexpr int DruckenFehlgeschlagen = 1;
constexpr int ZuWenigSpeicher = 7;
constexpr int DateiVorhanden = 8512;
constexpr int ZugriffVerweigert = 8513;
constexpr int DateiInBenutzung = 8515;
constexpr int UngueltigeVorlage = 8516;
constexpr int Druckfehler = 8555;
constexpr int SchriftFehlt = 8556;
constexpr int DruckerInitialisierung = 8557;
constexpr int DruckerNichtErreichbar = 8558;
constexpr int Sonstiger = 0;
} // namespace berichtfehler

// A failed output: `code` is one of berichtfehler, `detail` the engine's own explanation (the
// operating system's error text, the printer's name).
class BerichtAusgabeFehler : public std::runtime_error {
public:
    BerichtAusgabeFehler(int code, const QString& detail)
        : std::runtime_error(detail.toStdString())
        , m_code(code)
        , m_detail(detail)
    {
    }
    int code() const { return m_code; }
    const QString& detail() const { return m_detail; }

private:
    int m_code;
    QString m_detail;
};

} // namespace korvella::platform
