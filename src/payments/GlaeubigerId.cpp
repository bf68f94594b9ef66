/*
 * Normalises a typed SEPA creditor identifier and checks its characters, its length and its MOD 97
 * check digits, then turns the finding into a German warning text. GlaeubigerIdPruefen builds a
 * compact upper-case copy, stops at the first failed rule and leaves the remainder to ModuloRest
 * from the IBAN code.
 */
#include "GlaeubigerId.h"

#include "Iban.h"

namespace korvella::payments {
namespace {

// Four characters for country and check digits, three for the business code, then at least one of
// the national identifier.
constexpr int KuerzesteLaenge = 8; // country, check digits, business code and one character
constexpr int LaengsteLaenge = 35;
constexpr int DeutscheLaenge = 18;

bool istLateinischerBuchstabe(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool istZiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Letters count as two digits (A = 10 … Z = 35), as in the IBAN check.
void ziffernAnhaengen(QString& ziel, QStringView teil)
{
    // Digits pass through unchanged and every other character is taken as a capital A to Z, so
    // callers must already have refused anything else.
    for (const QChar c : teil) {
        if (istZiffer(c))
            ziel += c;
        else
            ziel += QString::number(c.unicode() - u'A' + 10);
    }
}

} // namespace

GlaeubigerIdBefund GlaeubigerIdPruefen(QStringView id)
{
    QString kompakt;
    kompakt.reserve(id.size());
    for (const QChar c : id)
        if (!c.isSpace())
            kompakt += c.toUpper();
    // Blanks alone also end up here, because they are dropped before this test.
    if (kompakt.isEmpty())
        return GlaeubigerIdBefund::Leer;
    for (const QChar c : std::as_const(kompakt))
        if (!istLateinischerBuchstabe(c) && !istZiffer(c))
            return GlaeubigerIdBefund::UngueltigeZeichen;
    // Positions 0 and 1 must be letters and 2 and 3 digits; a 3-character identifier fails here,
    // not at the length test.
    if (kompakt.size() < 4 || !istLateinischerBuchstabe(kompakt[0]) || !istLateinischerBuchstabe(kompakt[1])
        || !istZiffer(kompakt[2]) || !istZiffer(kompakt[3]))
        return GlaeubigerIdBefund::UngueltigeZeichen;
    const QStringView land = QStringView(kompakt).left(2);
    if (kompakt.size() < KuerzesteLaenge || kompakt.size() > LaengsteLaenge
        || (land == u"DE" && kompakt.size() != DeutscheLaenge))
        return GlaeubigerIdBefund::FalscheLaenge;

    QString zahl;
    // The check string skips positions 4 to 6, the business code. For example, a leading "DE12" is
    // appended last as "131412", since D = 13 and E = 14.
    ziffernAnhaengen(zahl, QStringView(kompakt).mid(7));
    ziffernAnhaengen(zahl, QStringView(kompakt).left(4));
    // With the check digits part of the number, a correct identifier leaves remainder 1.
    return ModuloRest(zahl, 97) == 1 ? GlaeubigerIdBefund::Gueltig : GlaeubigerIdBefund::FalschePruefziffern;
}

QString GlaeubigerIdHinweis(GlaeubigerIdBefund befund)
{
    // Every warning ends with this line after CR LF, so the text can span two lines in a message
    // box.
    const QString zusatz = QStringLiteral("\r\nBitte prüfen Sie die Angabe; sie wird trotzdem gespeichert.");
    switch (befund) {
    case GlaeubigerIdBefund::Gueltig:
    case GlaeubigerIdBefund::Leer:
        return {};
    case GlaeubigerIdBefund::UngueltigeZeichen:
        return QStringLiteral("Die SEPA Gläubiger-ID darf nur Buchstaben und Ziffern enthalten und beginnt mit dem "
                              "Ländercode und zwei Prüfziffern.")
            + zusatz;
    case GlaeubigerIdBefund::FalscheLaenge:
        return QStringLiteral("Die SEPA Gläubiger-ID hat nicht die richtige Länge (in Deutschland 18 Zeichen).")
            + zusatz;
    case GlaeubigerIdBefund::FalschePruefziffern:
        return QStringLiteral("Die Prüfziffern der SEPA Gläubiger-ID stimmen nicht.") + zusatz;
    }
    return {};
}

} // namespace korvella::payments
