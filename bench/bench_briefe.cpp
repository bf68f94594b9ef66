// Letters printed together: N member letters (default 50) filled and turned into PDF through
// BriefeDrucken, which hands them to the office program in one call, against the floor of the
// office program itself converting the same N filled documents in one call. Both run on a warmed
// profile of their own, in alternating order, several rounds; a few single letters
// (BriefDrucken, one office start each) show what a batch costs letter by letter.
//
//   bench_briefe [Briefe] [Runden]

#include "admin/Datenbestand.h"
#include "core/Ortszeit.h"
#include "core/Programmordner.h"
#include "data/Verbindung.h"
#include "demo/DemoDaten.h"
#include "output/Briefe.h"
#include "platform/Officebruecke.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace korvella;

namespace {

// puts appends the newline itself; flushing at once keeps each result line in order with stderr
// output even when stdout goes to a pipe or file.
void ausgeben(const QString& text)
{
    std::puts(text.toUtf8().constData());
    std::fflush(stdout);
}

// Takes the values by copy, so sorting here leaves the caller's vector as it was. The median is
// the element at size/2, which for an even count is the upper of the two middle values: four
// rounds read index 2. Expects at least one value.
void zeile(const QString& titel, std::vector<double> werte)
{
    std::sort(werte.begin(), werte.end());
    ausgeben(QStringLiteral("%1: Median %2 s (min %3, max %4, %5 Runden)")
                 .arg(titel)
                 .arg(werte[werte.size() / 2], 0, 'f', 2)
                 .arg(werte.front(), 0, 'f', 2)
                 .arg(werte.back(), 0, 'f', 2)
                 .arg(werte.size()));
}

// The office program called directly, as the floor: one call converting every document.
double officeDirekt(const QStringList& dokumente, const QString& profil, const QString& ausgabe)
{
    // Clearing the output folder first means the PDF count checked below counts only this call's
    // files.
    QDir(ausgabe).removeRecursively();
    QDir().mkpath(ausgabe);
    QElapsedTimer uhr;
    // The clock starts before the process is launched, so the office program's own start-up is
    // part of the measured time.
    uhr.start();
    QProcess p;
    // The profile folder is passed as a file URL, so this call runs on its own profile. All
    // documents are appended to one argument list, so a single process converts every one of them.
    p.start(platform::Officebruecke().programmPfad(),
        QStringList{QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profil).toString(QUrl::FullyEncoded),
            QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
            QStringLiteral("--nologo"), QStringLiteral("--nodefault"), QStringLiteral("--nolockcheck"),
            QStringLiteral("--convert-to"), QStringLiteral("pdf:writer_pdf_Export"), QStringLiteral("--outdir"),
            ausgabe}
            + dokumente);
    p.waitForFinished(-1);
    const double s = static_cast<double>(uhr.nsecsElapsed()) / 1e9;
    // Success needs exit code 0 and exactly one PDF in the output folder for each input document.
    if (p.exitCode() != 0 || QDir(ausgabe).entryList({QStringLiteral("*.pdf")}).size() != dokumente.size())
        throw std::runtime_error("Das Office-Programm hat nicht alle Dokumente umgewandelt.");
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    core::OrtszeitEinmalLesen(); // as the program does at its start
    QCoreApplication app(argc, argv);
    // toInt gives 0 for text that is not a number.
    const int anzahl = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    const int runden = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    // Checked before any data is built, so a missing office program ends the run without creating
    // a data root.
    if (!platform::Officebruecke().verfuegbar()) {
        std::fprintf(stderr, "LibreOffice (soffice) ist nicht installiert.\n");
        return 1;
    }
    try {
        QTemporaryDir temp;
        const core::Programmordner ordner(temp.filePath(QStringLiteral("daten")));
        admin::InitOptionen optionen;
        optionen.demo = true;
        optionen.beispieldaten = demo::DemoDatenAnlegen;
        admin::DatenbestandAnlegen(ordner, optionen);
        const data::Datenquelle quelle = core::Installationseinstellungen(ordner).datenquelle();

        QList<output::Briefauftrag> auftraege;
        {
            data::Verbindung v(quelle);
            // The letters are written for the first association, as the tests do.
            const data::Ergebnis e = v.Abfragen(QStringLiteral(
                "SELECT (SELECT MIN(FirmenID) FROM FirmenstammExtern), MitgliederID FROM Mitgliederstamm "
                "ORDER BY MitgliederID"));
            for (const auto& z : e.zeilen) {
                // Jobs stop being added once the requested number is reached; the check after the
                // loop catches too few members.
                if (auftraege.size() == anzahl)
                    break;
                output::Briefauftrag a;
                a.firmenID = static_cast<qint32>(z[0].alsGanzzahl());
                a.mitgliederID = static_cast<qint32>(z[1].alsGanzzahl());
                a.vorlage = QStringLiteral("Anschreiben.doc");
                auftraege << a;
            }
        }
        if (auftraege.size() < anzahl)
            throw std::runtime_error("Zu wenige Mitglieder in den Beispieldaten.");

        output::BriefUmgebung u = output::StandardBriefUmgebung(ordner, quelle, nullptr);
        u.office = platform::Officebruecke();
        // Batch PDFs go into the "stapel" folder, which each timed round clears first.
        u.druckziel = {platform::BerichtDruckziel::Art::PdfOrdner, {}, temp.filePath(QStringLiteral("stapel"))};

        // The filled documents for the floor: the batch's own, kept by a stand-in that copies.
        QTemporaryDir gefuellt;
        {
            // The script below is run in place of the office program. For each argument that is
            // not an option or a "pdf:" filter, it copies the file into the --outdir folder under
            // its base name with ".pdf" and prints "convert" with the file name. BriefeDrucken
            // then leaves the filled documents themselves in the gefuellt folder.
            const QString kopie = temp.filePath(QStringLiteral("kopie"));
            QFile f(kopie);
            f.open(QIODevice::WriteOnly);
            f.write(
                "#!/bin/sh\nwhile [ $# -gt 0 ]; do case \"$1\" in --outdir) shift; out=\"$1\";; -*|pdf:*) ;; "
                "*) b=$(basename \"$1\"); cp \"$1\" \"$out/${b%.*}.pdf\"; echo \"convert $1\";; esac; shift; done\n");
            f.close();
            // Owner-only execute permission is enough for QProcess to start the script.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            output::BriefUmgebung k = u;
            k.office = platform::Officebruecke(kopie);
            k.druckziel.ordner = gefuellt.path();
            if (output::BriefeDrucken(k, auftraege).gedruckt != anzahl)
                throw std::runtime_error("Die Briefe konnten nicht gefüllt werden.");
        }
        QStringList dokumente;
        // Sorting by name gives the documents a fixed order from run to run.
        for (const QString& name :
            QDir(gefuellt.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name)) {
            // chopped(4) drops ".pdf", so "Brief1.pdf" becomes "Brief1.docx" and the office
            // program sees a word-processor file again.
            const QString docx = gefuellt.filePath(name.chopped(4) + QStringLiteral(".docx"));
            QFile::rename(gefuellt.filePath(name), docx);
            dokumente << docx;
        }

        // Both profiles warmed once: creating a profile costs seconds and is not the batch's.
        QTemporaryDir profil;
        // One conversion before timing creates the profile folder, so no timed round pays for it.
        officeDirekt(dokumente.mid(0, 1), profil.path(), temp.filePath(QStringLiteral("warm")));
        output::BriefUmgebung warm = u;
        // One letter through BriefeDrucken warms the batch side in the same way.
        if (output::BriefeDrucken(warm, auftraege.mid(0, 1)).gedruckt != 1)
            throw std::runtime_error("Der erste Brief konnte nicht gedruckt werden.");

        std::vector<double> stapel, boden;
        for (int r = 0; r < runden; ++r) {
            const auto messeStapel = [&] {
                // Earlier rounds' PDFs are removed so they cannot be mixed into this round's
                // output.
                QDir(u.druckziel.ordner).removeRecursively();
                QElapsedTimer uhr;
                uhr.start();
                const output::Briefstapel s = output::BriefeDrucken(u, auftraege);
                if (s.gedruckt != anzahl)
                    throw std::runtime_error("Nicht alle Briefe wurden gedruckt.");
                stapel.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e9);
            };
            const auto messeBoden = [&] {
                boden.push_back(officeDirekt(dokumente, profil.path(), temp.filePath(QStringLiteral("boden"))));
            };
            // Even rounds time the batch first and odd rounds time the floor first. That way
            // neither side always runs second and always profits from what the other left warm.
            if (r % 2 == 0) {
                messeStapel();
                messeBoden();
            } else {
                messeBoden();
                messeStapel();
            }
        }
        ausgeben(QStringLiteral("%1 Briefe (Anschreiben.doc) als PDF").arg(anzahl));
        zeile(QStringLiteral("BriefeDrucken, ein Office-Aufruf (füllen und umwandeln)"), stapel);
        zeile(QStringLiteral("Untergrenze: Office wandelt die %1 gefüllten Dateien in einem Aufruf um").arg(anzahl),
            boden);
        // zeile sorted only its own copies, so these vectors are sorted here before their middle
        // elements are read.
        std::sort(stapel.begin(), stapel.end());
        std::sort(boden.begin(), boden.end());
        // Batch median divided by floor median: 12 s against 8 s prints 1.50.
        ausgeben(QStringLiteral("Verhältnis der Mediane: %1")
                     .arg(stapel[stapel.size() / 2] / boden[boden.size() / 2], 0, 'f', 2));

        // Before: one office start per letter.
        constexpr int einzeln = 3;
        std::vector<double> einzelbriefe;
        for (int i = 0; i < einzeln; ++i) {
            output::BriefUmgebung e = u;
            // Every single letter writes to the same file, so each run overwrites the one before
            // it.
            e.pdfDatei = temp.filePath(QStringLiteral("einzeln.pdf"));
            QElapsedTimer uhr;
            uhr.start();
            // The first three jobs of the list are reused, with an empty final argument.
            const output::Briefauftrag& a = auftraege[i];
            if (!output::BriefDrucken(e, a.vorlage, a.firmenID, a.mitgliederID, a.etikett, {}))
                throw std::runtime_error("Ein einzelner Brief konnte nicht gedruckt werden.");
            einzelbriefe.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e9);
        }
        zeile(QStringLiteral("Einzeln (BriefDrucken, ein Office-Start je Brief), je Brief"), einzelbriefe);
        std::sort(einzelbriefe.begin(), einzelbriefe.end());
        // The median single-letter time is scaled to the batch size: 4.2 s times 50 prints 210.0
        // s.
        ausgeben(QStringLiteral("Hochgerechnet auf %1 einzelne Briefe: %2 s")
                     .arg(anzahl)
                     .arg(einzelbriefe[einzelbriefe.size() / 2] * anzahl, 0, 'f', 1));
    } catch (const std::exception& e) {
        // Any failing step throws a runtime_error, whose text goes to stderr, and the program
        // exits with 1.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
