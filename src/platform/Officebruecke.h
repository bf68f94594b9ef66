#pragma once

#include "BerichtDrucker.h"

#include "core/Programmordner.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace korvella::platform {

// The office suite could not be started (missing, not executable) or did not do its work.
struct OfficeFehler : std::runtime_error {
    enum class Art { NichtGestartet, Fehlgeschlagen };
    OfficeFehler(Art art, const QString& text)
        : std::runtime_error(text.toStdString())
        , art(art)
    {
    }
    Art art;
};

// Prints letters and turns them into PDF through the office suite, run without a window and with
// a profile folder of its own, so that a suite the user has open is neither used nor disturbed.
// Each call waits for the suite to finish (the print job handed over, the file written) while the
// program's windows keep answering; a call that takes longer than the time limit is stopped.
class Officebruecke {
public:
    // Installation settings: the program (a name found on PATH, or a full path) and the time
    // limit of one call in seconds.
    static inline const QString ProgrammEinstellung = QStringLiteral("Office/Programm");
    static inline const QString ZeitlimitEinstellung = QStringLiteral("Office/Zeitlimit");
    static inline const QString StandardProgramm = QStringLiteral("soffice");
    static constexpr int StandardZeitlimit = 120;
    // Extra seconds each further document of a batch adds to the limit of the call.
    static constexpr int StapelZuschlagSekunden = 10;

    explicit Officebruecke(const QString& programm = StandardProgramm, int zeitlimitSekunden = StandardZeitlimit);
    static Officebruecke ausEinstellungen(const core::Programmordner& ordner);

    // The program's full path; empty when it cannot be found or run.
    QString programmPfad() const;
    bool verfuegbar() const { return !programmPfad().isEmpty(); }

    // Writes the document as PDF to `pdf` (replacing a file there). Throws OfficeFehler.
    void AlsPdf(const QString& dokument, const QString& pdf) const;
    // A legacy document converted once: the .docx beside it, made when it is not there yet.
    // Throws OfficeFehler.
    QString AlsDocx(const QString& dokument) const;
    // Prints the document on the print target: on a printer through the suite, or into the PDF
    // folder as "<name>_<time stamp>.pdf". Returns the job ("printer: name") or the file written.
    // Throws OfficeFehler; a printer that is not set up fails before the suite starts.
    QString Drucken(const QString& dokument, const BerichtDruckziel& ziel) const;

    // Documents done so far out of all of them, reported while one call works through several.
    using Fortschritt = std::function<void(int fertig, int gesamt)>;

    // Several documents with one start of the suite, which costs seconds each time: the documents
    // must have different base names. AlsPdf writes document i to pdfs[i]; Drucken returns what the
    // single call returns, per document in order. Throws OfficeFehler; nothing is half reported:
    // after a failure no result of the batch is claimed.
    void AlsPdf(const QStringList& dokumente, const QStringList& pdfs, const Fortschritt& fortschritt = {}) const;
    QStringList Drucken(
        const QStringList& dokumente, const BerichtDruckziel& ziel, const Fortschritt& fortschritt = {}) const;

private:
    void ausfuehren(const QStringList& argumente, int dokumente = 1, const Fortschritt& fortschritt = {}) const;
    QStringList inOrdnerUmwandeln(const QStringList& dokumente, const QString& format, const QString& endung,
        const Fortschritt& fortschritt = {}) const;

    QString m_programm;
    int m_zeitlimit;
};

} // namespace korvella::platform
