/*
 * Reads a Markdown manual and lays it out with a QTextDocument. It then prints it through a
 * QPdfWriter into a QSaveFile, so the PDF replaces its target only when commit succeeds.
 * MitgeliefertesHandbuch gives the path of the shipped Markdown source, and HandbuchBereitstellen
 * combines the two to write into a given folder. Every failure becomes a std::runtime_error
 * carrying a German message.
 */
#include "Handbuch.h"

#include "core/Ressourcenorte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <stdexcept>

namespace korvella::platform {
namespace {

// Turns a message into a std::runtime_error; noreturn lets callers continue as if the check had
// passed.
[[noreturn]] void fehlschlag(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

void HandbuchErzeugen(const QString& markdownPfad, const QString& pdfPfad)
{
    // Checked first, so a run without a graphical application fails before any file is read or
    // created.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        fehlschlag(QStringLiteral("Das Benutzerhandbuch kann nur mit grafischer Anwendung erzeugt werden."));
    QFile quelle(markdownPfad);
    if (!quelle.open(QIODevice::ReadOnly))
        fehlschlag(QStringLiteral("Die Vorlage des Benutzerhandbuchs \"%1\" kann nicht gelesen werden: %2")
                       .arg(markdownPfad, quelle.errorString()));
    const QString markdown = QString::fromUtf8(quelle.readAll());

    QTextDocument dokument;
    // With no document margin, the millimetre margins set on the writer below are the only page
    // margins.
    dokument.setDocumentMargin(0);
    dokument.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    dokument.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Korvella – Benutzerhandbuch"));

    // mkpath also returns true when the folder already exists.
    if (!QDir().mkpath(QFileInfo(pdfPfad).absolutePath()))
        fehlschlag(QStringLiteral("Der Ordner für \"%1\" kann nicht angelegt werden.").arg(pdfPfad));
    QSaveFile ziel(pdfPfad);
    if (!ziel.open(QIODevice::WriteOnly))
        fehlschlag(QStringLiteral("\"%1\" kann nicht geschrieben werden: %2").arg(pdfPfad, ziel.errorString()));
    {
        QPdfWriter schreiber(&ziel);
        schreiber.setTitle(QStringLiteral("Korvella – Benutzerhandbuch"));
        schreiber.setCreator(QStringLiteral("Korvella"));
        schreiber.setResolution(300);
        schreiber.setPageLayout(QPageLayout(
            QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));
        // Without a page size of its own the document takes the writer's pages and numbers them.
        dokument.print(&schreiber);
    }
    // Until commit succeeds, the output sits in a temporary file, and an uncommitted QSaveFile is
    // discarded, so pdfPfad keeps its earlier content on every failure path.
    if (!ziel.commit())
        fehlschlag(QStringLiteral("\"%1\" kann nicht geschrieben werden: %2").arg(pdfPfad, ziel.errorString()));
}

QString MitgeliefertesHandbuch()
{
    return QDir(core::MitgelieferterOrdner(QStringLiteral("handbuch"))).filePath(QStringLiteral("Benutzerhandbuch.md"));
}

QString HandbuchBereitstellen(const QString& hilfeOrdner)
{
    // The file name is fixed, so each call replaces the previous PDF in that folder.
    const QString pdf = QDir(hilfeOrdner).filePath(QStringLiteral("Benutzerhandbuch.pdf"));
    HandbuchErzeugen(MitgeliefertesHandbuch(), pdf);
    return pdf;
}

} // namespace korvella::platform
