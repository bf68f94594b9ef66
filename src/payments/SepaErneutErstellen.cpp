#include "SepaErneutErstellen.h"

#include "core/Texte.h"

#include <stdexcept>

namespace korvella::payments {

SepaErgebnis SEPAErneutErstellen(data::Verbindung& verbindung, const QString& anwender, const SepaAuftrag& auftrag,
    qint64 dtaIndex, const QDateTime& jetzt)
{
    try {
        const data::Ergebnis zeilen = verbindung.AbfrageLesen(
            QStringLiteral("qryprmSEPAErneutErstellen"), {{QStringLiteral("prmDTAIndex"), dtaIndex}});
        const auto spalte = [&zeilen](const QString& name) {
            for (qsizetype i = 0; i < zeilen.spalten.size(); ++i) {
                if (zeilen.spalten.at(i).compare(name, Qt::CaseInsensitive) == 0)
                    return static_cast<int>(i);
            }
            return -1;
        };
        const int betrag = spalte(QStringLiteral("EinzugsBetrag"));
        const int mandat = spalte(QStringLiteral("MandatsID"));
        const int ausgestellt = spalte(QStringLiteral("AusgestelltAm"));
        const int bic = spalte(QStringLiteral("BIC"));
        const int inhaber = spalte(QStringLiteral("Kontoinhaber"));
        const int iban = spalte(QStringLiteral("IBAN"));
        const int zweck = spalte(QStringLiteral("SepaZweck"));
        if (betrag < 0 || mandat < 0 || ausgestellt < 0 || bic < 0 || inhaber < 0 || iban < 0 || zweck < 0)
            throw std::runtime_error("qryprmSEPAErneutErstellen liefert nicht alle Spalten der SEPA-Datei.");
        // Names the member in messages where the query gives it.
        const int mitglied = spalte(QStringLiteral("MitgliederID"));

        SepaQuelle quelle;
        quelle.zeilen = static_cast<int>(zeilen.zeilen.size());
        const auto zeile = [&zeilen](int index) -> const std::vector<data::Wert>& {
            return zeilen.zeilen.at(static_cast<size_t>(index));
        };
        quelle.posten = [&](int index, bool mitTexten) -> std::optional<SepaPosten> {
            const std::vector<data::Wert>& z = zeile(index);
            const int nummer = index + 1;
            SepaPosten p;
            p.endToEndId = SepaLaufnummer(nummer);
            p.betrag = core::Betrag::ausWert(z.at(betrag));
            p.mandatsId = SepaMandatsReferenz(z.at(mandat).alsText(), nummer);
            p.unterschrieben = z.at(ausgestellt).alsDatum();
            p.bic = z.at(bic).alsText().trimmed();
            p.iban = z.at(iban).alsText().trimmed();
            if (mitTexten) {
                p.name = core::TextFuerDTA(z.at(inhaber).alsText(), true);
                const QString text = z.at(zweck).alsText();
                p.zweck = text.isEmpty() ? QStringLiteral("SEPAVerwendung") : core::TextFuerDTA(text, true);
            }
            return p;
        };
        quelle.bezeichnung = [&](int index) {
            const std::vector<data::Wert>& z = zeile(index);
            const QString name = core::TextFuerDTA(z.at(inhaber).alsText(), true).trimmed();
            return mitglied >= 0 ? QStringLiteral("Mitglied %1 (%2)").arg(z.at(mitglied).alsText(), name)
                                 : QStringLiteral("Transaktion %1 (%2)").arg(SepaLaufnummer(index + 1), name);
        };
        return SepaDateiErzeugen(auftrag, jetzt.date(), quelle, jetzt);
    } catch (const std::exception& f) {
        return SepaFehlschlag(verbindung, anwender, QStringLiteral("SEPAErneutErstellen"), auftrag, f);
    }
}

} // namespace korvella::payments
