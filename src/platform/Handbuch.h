#pragma once

#include <QString>

namespace korvella::platform {

// Turns the user manual written in Markdown into the PDF the program opens from its Hilfe folder
// (A4, page numbers). The PDF is written beside its final name and moved into place at the end,
// so a failure leaves an earlier manual untouched. Needs a QGuiApplication (fonts); throws
// std::runtime_error with a German message.
void HandbuchErzeugen(const QString& markdownPfad, const QString& pdfPfad);

// The manual shipped with the program (installed or compiled in), as a path for HandbuchErzeugen.
QString MitgeliefertesHandbuch();

// Writes the shipped manual as Benutzerhandbuch.pdf into `hilfeOrdner`; returns the PDF's path.
QString HandbuchBereitstellen(const QString& hilfeOrdner);

} // namespace korvella::platform
