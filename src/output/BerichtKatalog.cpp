#include "BerichtKatalog.h"

#include "BerichtRechnung.h"
#include "BerichtZeilen.h"

#include "core/Datumshilfen.h"
#include "core/Namen.h"
#include "data/Verbindung.h"
#include "platform/BerichtSatz.h"
#include "platform/Zahlenformat.h"

#include <functional>

namespace korvella::output {
namespace {

using platform::BerichtLayout;

const QString Kopf = QStringLiteral("Berichtskopf");
const QString Seitenkopf = QStringLiteral("Seitenkopf");
const QString Fuss = QStringLiteral("Berichtsfuß");
const data::Wert Alle = data::Wert(QStringLiteral("*"));

// What the catalogue fixes for one report.
struct Definition {
    QString befehl;
    data::Parameter befehlWerte;
    QString test; // stored query opened by the program; empty: none
    data::Parameter testWerte;
    bool datentest = true; // false: the query only supplies label values
    std::function<void(BerichtLayout&, const BerichtZeilen& test, const BerichtParameter& p)> beschriften;
};

// Staff 0 means all staff: the label says so instead of naming the first row's staff member.
QString mitarbeiter(const BerichtZeilen& z, const BerichtParameter& p)
{
    if (p.personal == 0)
        return QStringLiteral("Mitarbeiter: Alle Mitarbeiter");
    return QStringLiteral("Mitarbeiter: ")
        + core::NameVorname(z.text(QStringLiteral("PersonalName")), z.text(QStringLiteral("PersonalVorname")));
}

// The member selection reports: staff "*" for 0, year "*" unless above 0, month "*" from 13 on;
// the data test takes the same values, so that "all" finds all.
Definition mitgliederAuswahl(const QString& befehl, const QString& test, const BerichtParameter& p)
{
    Definition d;
    d.befehl = befehl;
    d.befehlWerte = {{QStringLiteral("prmFirmenID"), p.firma},
        {QStringLiteral("prmPersonalID"), p.personal == 0 ? Alle : data::Wert(p.personal)},
        {QStringLiteral("prmJahr"), p.jahr > 0 ? data::Wert(p.jahr) : Alle},
        {QStringLiteral("prmMonat"), p.monat < 13 ? data::Wert(p.monat) : Alle}};
    d.test = test;
    d.testWerte = d.befehlWerte;
    d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p) {
        l.setzeText(Kopf, QStringLiteral("lblName"), mitarbeiter(z, p));
        l.setzeText(Kopf, QStringLiteral("lblJahr"),
            QStringLiteral("Jahr: ") + (p.jahr > 0 ? z.text(QStringLiteral("Jahr")) : QStringLiteral("alle")));
        l.setzeText(Kopf, QStringLiteral("lblMonat"),
            QStringLiteral("Monat: ")
                + (p.monat < 13 ? core::MonatsName(static_cast<int>(z.erste(QStringLiteral("Monat")).alsGanzzahl()))
                                : QStringLiteral("alle")));
    };
    return d;
}

Definition rechnung(const BerichtParameter& p, bool gutschrift)
{
    Definition d;
    d.befehl = QStringLiteral("qryrptRechnungAnzeigen_Gruppierung");
    d.befehlWerte = {{QStringLiteral("prmRechnungsNr"), p.nummer}, {QStringLiteral("prmRechnungsJahr"), p.jahr}};
    d.test = QStringLiteral("qryrptRechnungAnzeigen");
    d.testWerte = {{QStringLiteral("prmRechnungsnr"), p.nummer}, {QStringLiteral("prmRechnungsJahr"), p.jahr}};
    d.beschriften = [gutschrift](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p) {
        RechnungBeschriften(l, z.ergebnis(), gutschrift, p.kopie);
    };
    return d;
}

std::optional<Definition> definition(const BerichtParameter& p)
{
    const QString& n = p.bericht;
    const data::Wert dta(p.nummer);
    Definition d;
    if (n == u"rptRechnung" || n == u"rptGutschrift")
        return rechnung(p, n == u"rptGutschrift");
    if (n == u"rptRechnungsStatistik") {
        d.befehl = QStringLiteral("qryRechungStatistikBuchung_Gruppierung");
        d.befehlWerte = {{QStringLiteral("prmJahr"), p.jahr}, {QStringLiteral("prmAnwender"), p.anwender},
            {QStringLiteral("prmMitgliederID"), p.mitglied}};
        d.test = QStringLiteral("qryrptMonatsStatistikRechnungen");
        d.testWerte = {{QStringLiteral("prmJahr"), p.jahr}, {QStringLiteral("prmAnwender"), p.anwender},
            {QStringLiteral("prmMitgliederID"), p.mitglied == u"%" ? Alle : data::Wert(p.mitglied)}};
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen&, const BerichtParameter& p) {
            l.setzeText(Kopf, QStringLiteral("lblAnwender"), p.anwender);
            l.setzeText(Seitenkopf, QStringLiteral("lblJahr"), QString::number(p.jahr));
        };
        return d;
    }
    if (n == u"rptMahnungUebersicht") {
        d.befehl = QStringLiteral("qryMahnungUebersicht");
        return d;
    }
    if (n == u"rptChefUebersicht") {
        d.befehl = QStringLiteral("qryrptChefUebersicht_Gruppierung");
        d.befehlWerte = {{QStringLiteral("prmDTAIndex"), dta}};
        d.test = QStringLiteral("qryrptChefUebersicht");
        d.testWerte = d.befehlWerte;
        d.datentest = false;
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter&) {
            l.setzeText(Kopf, QStringLiteral("lblMonat"),
                QStringLiteral("Abrechnungsmonat: ") + z.text(QStringLiteral("AusF")));
        };
        return d;
    }
    if (n == u"rptChefUebersichtStorno") {
        d.befehl = QStringLiteral("qryrptMitgliederAuswahlAnzeigenStornos");
        // The command also filters by staff; this overview is over all of them.
        d.befehlWerte = {{QStringLiteral("prmFirmenID"), p.firma}, {QStringLiteral("prmJahr"), p.jahr},
            {QStringLiteral("prmMonat"), p.monat}, {QStringLiteral("prmPersonalID"), Alle}};
        d.test = QStringLiteral("qryrptChefUebersichtStorno");
        d.testWerte = {{QStringLiteral("prmFirmenID"), p.firma}, {QStringLiteral("prmMonat"), p.monat},
            {QStringLiteral("prmJahr"), p.jahr}};
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen&, const BerichtParameter& p) {
            l.setzeText(
                Kopf, QStringLiteral("lblMonat"), QStringLiteral("Abrechnungsmonat: %1/%2").arg(p.jahr).arg(p.monat));
        };
        return d;
    }
    if (n == u"rptProvUebersicht" || n == u"rptProvUebersichtFirma") {
        d.befehl = QStringLiteral("qryrptChefUebersichtProvPersonal_Groupi");
        d.befehlWerte = {{QStringLiteral("prmDTAIndex"), dta}};
        return d;
    }
    if (n == u"rptEinzelnachweis") {
        d.befehl = QStringLiteral("qryrptEinzelnachweis_Gruppierung");
        d.befehlWerte = {{QStringLiteral("prmFirmenID"), p.firma},
            {QStringLiteral("prmMonat"), p.monat == 100 ? Alle : data::Wert(p.monat)},
            {QStringLiteral("prmJahr"), p.jahr == -1 ? Alle : data::Wert(p.jahr)},
            {QStringLiteral("prmPersonalID"), p.personal == -1 ? Alle : data::Wert(p.personal)}};
        d.test = QStringLiteral("qryrptEinzelnachweisPersonal");
        d.testWerte = d.befehlWerte;
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p) {
            l.setzeText(Kopf, QStringLiteral("lblName"),
                QStringLiteral("Mitarbeiter: ")
                    + (p.personal == -1 ? QStringLiteral("Alle Mitarbeiter") : z.text(QStringLiteral("Name1"))));
            l.setzeText(Kopf, QStringLiteral("lblMonat"),
                QStringLiteral("Abrechnungsmonat: ")
                    + (p.monat == 100 ? QStringLiteral("Alle Monate") : z.text(QStringLiteral("eintritt"))));
            l.setzeText(
                Fuss, QStringLiteral("lblSummeBrutto"), Betrag(Cent(z.erste(QStringLiteral("Brutto")).alsZahl())));
            l.setzeText(
                Fuss, QStringLiteral("lblSummeNetto"), Betrag(Cent(z.erste(QStringLiteral("Netto")).alsZahl())));
        };
        return d;
    }
    if (n == u"rptMitgliederAuswahlStornos")
        return mitgliederAuswahl(QStringLiteral("qryrptMitgliederAuswahlAnzeigenStornos"),
            QStringLiteral("qryrptMitgliederAuswahlAnzeigenStornos"), p);
    if (n == u"rptMitgliederAuswahl")
        return mitgliederAuswahl(
            QStringLiteral("qryrptMitgliederAuswahl"), QStringLiteral("qryrptMitgliederAuswahlAnzeigen"), p);
    if (n == u"rptMitgliederUebersicht") {
        d.befehl = QStringLiteral("qryrptMitgliederUebersicht");
        d.befehlWerte = {{QStringLiteral("prmFirmenID"), p.firma}};
        d.test = d.befehl;
        d.testWerte = d.befehlWerte;
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter&) {
            l.setzeText(
                Kopf, QStringLiteral("lblName"), QStringLiteral("Verband: ") + z.text(QStringLiteral("Firmenname")));
            l.setzeText(
                Kopf, QStringLiteral("lblMenge"), QStringLiteral("Anzahl aktiver Mitglieder: %1").arg(z.anzahl()));
        };
        return d;
    }
    if (n == u"rptMitgliederPersonal") {
        d.befehl = QStringLiteral("qryrptMitgliederAnzeigenPersonal");
        d.befehlWerte = {{QStringLiteral("prmFirmenID"), p.firma},
            {QStringLiteral("prmPersonalID"), p.personal == 0 ? Alle : data::Wert(p.personal)}};
        d.test = d.befehl;
        d.testWerte = d.befehlWerte;
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p) {
            l.setzeText(Kopf, QStringLiteral("lblName"), mitarbeiter(z, p));
        };
        return d;
    }
    if (n == u"rptMitgliederPersonalAktive") {
        d.befehl = QStringLiteral("qryrptMitgliederAnzeigenPersonalAktive");
        d.befehlWerte = {{QStringLiteral("prmFirmenID"), p.firma},
            {QStringLiteral("prmPersonalID"), p.personal == 0 ? Alle : data::Wert(p.personal)},
            {QStringLiteral("prmDatumVon"), p.datumVon}, {QStringLiteral("prmDatumBis"), p.datumBis}};
        d.test = d.befehl;
        d.testWerte = d.befehlWerte;
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p) {
            const QString datum = QStringLiteral("DD.MM.YYYY");
            l.setzeText(Kopf, QStringLiteral("lblZeitraum"),
                QStringLiteral("Zeitraum: ") + platform::DatumFormatieren(p.datumVon, datum) + QStringLiteral(" - ")
                    + platform::DatumFormatieren(p.datumBis, datum));
            l.setzeText(Kopf, QStringLiteral("lblName"), mitarbeiter(z, p));
            qint64 summe = 0;
            for (int i = 0; i < z.anzahl(); ++i)
                summe += Cent(z.feld(i, QStringLiteral("Betrag")).alsZahl());
            const double satz = z.erste(QStringLiteral("ProvSatz")).alsZahl();
            const qint64 provision = std::llround(static_cast<double>(summe) * satz / 100.0);
            l.setzeText(Fuss, QStringLiteral("lblBetrag"), Betrag(summe) + QStringLiteral(" €"));
            l.setzeText(Fuss, QStringLiteral("lblProvBetrag"), Betrag(provision) + QStringLiteral(" €"));
        };
        return d;
    }
    if (n == u"rptMitglieder") {
        d.befehl = QStringLiteral("qryrptMitgliederAnzeigen");
        d.befehlWerte = {{QStringLiteral("prmFirmenID"), p.firma}};
        return d;
    }
    if (n == u"rptDTAListe" || n == u"rptBegleitzettel") {
        d.befehl = n == u"rptDTAListe" ? QStringLiteral("qryrptDTAListe") : QStringLiteral("qryrptDTABegleitzettel");
        d.befehlWerte = {{QStringLiteral("prmDTAIndex"), dta}};
        return d;
    }
    if (n == u"rptBegleitzettelSEPA") {
        d.befehl = QStringLiteral("qryrptSEPABegleitzettel");
        d.befehlWerte = {{QStringLiteral("prmDTAIndex"), dta}};
        d.test = d.befehl;
        d.testWerte = d.befehlWerte;
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter&) {
            for (const char* spalte :
                {"Initiator", "NachrichtenID", "Kreditor", "KreditorIBAN", "KreditorBIC", "Ausfuehrungsdatum"})
                l.setzeText(Seitenkopf, QString::fromLatin1(spalte), z.text(QString::fromLatin1(spalte)));
            l.setzeText(Seitenkopf, QStringLiteral("Datum"), z.text(QStringLiteral("DatumAnlage")));
            l.setzeText(Seitenkopf, QStringLiteral("Anzahl"), z.text(QStringLiteral("AnzahlDatensaetze")));
            l.setzeText(Seitenkopf, QStringLiteral("summe"),
                platform::ZahlFormatieren(
                    z.erste(QStringLiteral("Kontrollsumme")).alsZahl(), QStringLiteral("#,##0.00")));
        };
        return d;
    }
    if (n == u"rptTermine") {
        d.befehl = QStringLiteral("qryrptTermineAnzeigen_Gruppierung");
        d.befehlWerte = {{QStringLiteral("prmTerminJahr"), p.jahr}, {QStringLiteral("prmMonat"), p.monat},
            {QStringLiteral("prmAnwender"), p.anwender}};
        d.test = QStringLiteral("qryrptTermineAnzeigen");
        d.testWerte = d.befehlWerte;
        d.beschriften = [](BerichtLayout& l, const BerichtZeilen& z, const BerichtParameter& p) {
            l.setzeText(Kopf, QStringLiteral("lblTerminUeberschrift"),
                QStringLiteral("Mitarbeiter: ") + p.anwender + QStringLiteral(" / Monat: ")
                    + core::MonatsName(static_cast<int>(z.erste(QStringLiteral("Monat")).alsGanzzahl())));
        };
        return d;
    }
    return std::nullopt;
}

} // namespace

QStringList BerichtNamen()
{
    return {QStringLiteral("rptRechnung"), QStringLiteral("rptGutschrift"), QStringLiteral("rptRechnungsStatistik"),
        QStringLiteral("rptMahnungUebersicht"), QStringLiteral("rptChefUebersicht"),
        QStringLiteral("rptChefUebersichtStorno"), QStringLiteral("rptProvUebersicht"),
        QStringLiteral("rptProvUebersichtFirma"), QStringLiteral("rptEinzelnachweis"),
        QStringLiteral("rptMitgliederAuswahlStornos"), QStringLiteral("rptMitgliederAuswahl"),
        QStringLiteral("rptMitgliederUebersicht"), QStringLiteral("rptMitgliederPersonal"),
        QStringLiteral("rptMitgliederPersonalAktive"), QStringLiteral("rptMitglieder"), QStringLiteral("rptDTAListe"),
        QStringLiteral("rptBegleitzettel"), QStringLiteral("rptBegleitzettelSEPA"), QStringLiteral("rptTermine")};
}

bool IstBericht(const QString& name)
{
    return BerichtNamen().contains(name);
}

std::optional<BerichtVorbereitet> BerichtVorbereiten(data::Verbindung& v, const BerichtParameter& p)
{
    std::optional<Definition> d = definition(p);
    if (!d)
        return std::nullopt;
    BerichtVorbereitet b{BerichtLayout::laden(p.bericht), v.AbfrageLesen(d->befehl, d->befehlWerte)};
    data::Ergebnis test;
    if (!d->test.isEmpty()) {
        // The data command's own rows serve when the test query is the same query with the same values.
        test = d->test == d->befehl && d->testWerte == d->befehlWerte ? b.daten : v.AbfrageLesen(d->test, d->testWerte);
        if (d->datentest && test.zeilen.empty())
            return std::nullopt;
    }
    if (d->beschriften)
        d->beschriften(b.layout, BerichtZeilen(test), p);
    return b;
}

std::optional<platform::BerichtDokument> BerichtErstellen(
    data::Verbindung& v, const BerichtParameter& p, const QDateTime& druckzeit)
{
    std::optional<BerichtVorbereitet> b = BerichtVorbereiten(v, p);
    if (!b)
        return std::nullopt;
    return platform::BerichtSetzen(std::move(b->layout), b->daten, druckzeit);
}

} // namespace korvella::output
