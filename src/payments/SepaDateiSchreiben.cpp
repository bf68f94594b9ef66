/*
 * Builds the payment file of a new run from member rows. SepaMitgliedAusZeile copies a record-set
 * row into a SepaMitglied, and SepaPostenFuer turns a SepaMitglied into a transaction priced by
 * SepaEinzugsBetrag. SEPADateiSchreiben wraps the list as a SepaQuelle for SepaDateiErzeugen,
 * which walks it once to check and once to write.
 */
#include "SepaDateiSchreiben.h"

#include "core/Texte.h"

namespace korvella::payments {
namespace {

QString text(const data::Recordset& r, const char* spalte)
{
    return r.Feld(QString::fromLatin1(spalte)).alsText();
}

} // namespace

SepaMitglied SepaMitgliedAusZeile(const data::Recordset& zeile)
{
    // ausgewaehlt is left false here, so the caller sets it from the window's list.
    SepaMitglied m;
    m.mitgliederId = zeile.Feld(QStringLiteral("MitgliederID")).alsGanzzahl();
    m.kontoinhaber = text(zeile, "Kontoinhaber");
    m.iban = text(zeile, "IBAN");
    m.bic = text(zeile, "BIC");
    m.erstAbbuchung = zeile.Feld(QStringLiteral("ErstAbbuchungJN")).alsBool();
    m.mitgliedsbetrag = zeile.Feld(QStringLiteral("Mitgliedsbetrag")).alsZahl();
    m.bearbeitungsbetrag = zeile.Feld(QStringLiteral("Bearbeitungsbetrag")).alsZahl();
    m.intervall = static_cast<int>(zeile.Feld(QStringLiteral("Intervall")).alsGanzzahl());
    m.mandatsId = text(zeile, "MandatsID");
    m.ausgestelltAm = zeile.Feld(QStringLiteral("AusgestelltAm")).alsDatum();
    m.sepaZweck = text(zeile, "SepaZweck");
    return m;
}

core::Betrag SepaEinzugsBetrag(const SepaMitglied& m)
{
    // With 12.50 a month every 3 months this gives 37.50, and while the first collection is open a
    // fee of 5.00 makes it 42.50.
    return core::Betrag::ausEuro(m.mitgliedsbetrag).mal(m.intervall)
        + (m.erstAbbuchung ? core::Betrag() : core::Betrag::ausEuro(m.bearbeitungsbetrag));
}

SepaPosten SepaPostenFuer(const SepaMitglied& m, int position, bool mitTexten)
{
    SepaPosten p;
    p.endToEndId = SepaLaufnummer(position);
    p.betrag = SepaEinzugsBetrag(m);
    // Without an interval the amount would be the fee alone, never the amount due.
    if (m.intervall < 1)
        p.mangel = QStringLiteral("Einzugsintervall fehlt");
    p.mandatsId = SepaMandatsReferenz(m.mandatsId, position);
    p.unterschrieben = m.ausgestelltAm;
    p.bic = m.bic.trimmed();
    p.iban = m.iban.trimmed();
    p.name = core::TextFuerDTA(m.kontoinhaber, true);
    p.mitglied = m.mitgliederId;
    if (mitTexten) {
        // An empty purpose falls back to the member number instead of staying blank.
        p.zweck = m.sepaZweck.isEmpty() ? QStringLiteral("Mitglieder-Nr: %1").arg(m.mitgliederId)
                                        : core::TextFuerDTA(m.sepaZweck, true);
    }
    return p;
}

SepaErgebnis SEPADateiSchreiben(data::Verbindung& verbindung, const QString& anwender, const SepaAuftrag& auftrag,
    const QList<SepaMitglied>& zeilen, const QDateTime& jetzt)
{
    SepaQuelle quelle;
    quelle.durchlaufen = [&zeilen](bool mitTexten, const SepaQuelle::Empfaenger& posten) {
        // Positions count every row, ticked or not, so ticking rows 1 and 3 gives ids 0001 and
        // 0003 on both passes.
        for (qsizetype i = 0; i < zeilen.size(); ++i) {
            if (zeilen.at(i).ausgewaehlt)
                posten(SepaPostenFuer(zeilen.at(i), static_cast<int>(i) + 1, mitTexten));
        }
    };
    // An exception from writing is logged under FibuUebergabeSEPA and returned as the result
    // rather than thrown.
    try {
        return SepaDateiErzeugen(auftrag, auftrag.ausfuehrungstermin, quelle, jetzt);
    } catch (const std::exception& f) {
        return SepaFehlschlag(verbindung, anwender, QStringLiteral("FibuUebergabeSEPA"), auftrag, f);
    }
}

} // namespace korvella::payments
