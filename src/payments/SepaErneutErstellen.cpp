#include "SepaErneutErstellen.h"

#include <stdexcept>

namespace korvella::payments {
namespace {

// Turns each row of qryprmSEPAErneutErstellen into its transaction as the engine hands it over,
// so that no row is kept once it is in the file.
class Posten : public data::ZeilenStrom {
public:
    Posten(bool mitTexten, const SepaQuelle::Empfaenger& empfaenger)
        : m_mitTexten(mitTexten)
        , m_empfaenger(empfaenger)
    {
    }

    void spalten(const QStringList& namen) override
    {
        const auto spalte = [&namen](const char* name) {
            for (qsizetype i = 0; i < namen.size(); ++i) {
                if (namen.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return static_cast<size_t>(i);
            }
            throw std::runtime_error("qryprmSEPAErneutErstellen liefert nicht alle Spalten der SEPA-Datei.");
        };
        m_betrag = spalte("EinzugsBetrag");
        m_mandat = spalte("MandatsID");
        m_ausgestellt = spalte("AusgestelltAm");
        m_bic = spalte("BIC");
        m_inhaber = spalte("Kontoinhaber");
        m_iban = spalte("IBAN");
        m_zweck = spalte("SepaZweck");
        m_mitglied = spalte("MitgliederID");
    }

    void zeile(const std::vector<data::Wert>& z) override
    {
        const int nummer = ++m_nummer;
        SepaPosten p;
        p.endToEndId = SepaLaufnummer(nummer);
        p.betrag = core::Betrag::ausWert(z.at(m_betrag));
        p.mandatsId = SepaMandatsReferenz(z.at(m_mandat).alsText(), nummer);
        p.unterschrieben = z.at(m_ausgestellt).alsDatum();
        p.bic = z.at(m_bic).alsText().trimmed();
        p.iban = z.at(m_iban).alsText().trimmed();
        // The run row keeps name and remittance text as the original file carried them
        // (converted when the run was staged).
        p.name = z.at(m_inhaber).alsText();
        p.mitglied = z.at(m_mitglied).alsGanzzahl();
        if (m_mitTexten) {
            const QString text = z.at(m_zweck).alsText();
            p.zweck = text.isEmpty() ? QStringLiteral("SEPAVerwendung") : text;
        }
        m_empfaenger(p);
    }

private:
    bool m_mitTexten;
    const SepaQuelle::Empfaenger& m_empfaenger;
    int m_nummer = 0;
    size_t m_betrag = 0, m_mandat = 0, m_ausgestellt = 0, m_bic = 0, m_inhaber = 0, m_iban = 0, m_zweck = 0,
           m_mitglied = 0;
};

} // namespace

SepaErgebnis SEPAErneutErstellen(data::Verbindung& verbindung, const QString& anwender, const SepaAuftrag& auftrag,
    qint64 dtaIndex, const QDateTime& jetzt)
{
    try {
        SepaQuelle quelle;
        // Read twice (check, then write) rather than held: a run of any size costs the memory of
        // one row.
        quelle.durchlaufen = [&](bool mitTexten, const SepaQuelle::Empfaenger& empfaenger) {
            Posten posten(mitTexten, empfaenger);
            verbindung.AbfrageZeilenweise(
                QStringLiteral("qryprmSEPAErneutErstellen"), {{QStringLiteral("prmDTAIndex"), dtaIndex}}, posten);
        };
        const QDate termin = auftrag.ausfuehrungstermin.isValid()
            ? auftrag.ausfuehrungstermin
            : SepaTerminVorschlag(auftrag.lastschriftArt, jetzt.date());
        return SepaDateiErzeugen(auftrag, termin, quelle, jetzt);
    } catch (const std::exception& f) {
        return SepaFehlschlag(verbindung, anwender, QStringLiteral("SEPAErneutErstellen"), auftrag, f);
    }
}

} // namespace korvella::payments
