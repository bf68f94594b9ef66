#pragma once

#include "invoicing/Buchungsjournal.h"

#include "core/ui/Datensatzformular.h"
#include "output/BerichtVorschauDrucken.h"
#include "output/Briefe.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLineEdit;

namespace korvella::invoicing {

// Where the window's letters and reports go: built once the window exists, so that their
// messages and the preview belong to it.
struct JournalAusgaben {
    output::BriefUmgebung briefe;
    output::BerichtUmgebung berichte;
};
using JournalAusgabenBauen = std::function<JournalAusgaben(QWidget* fenster)>;

// "Eingangsrechnung / Spendenbuchungungen": the booking journal of the years not yet closed,
// with adding, changing, deleting and reversing entries, the donation receipts, the journal
// list and the year-end closing.
class frmBuchungsjournal : public QWidget {
    Q_OBJECT
public:
    frmBuchungsjournal(
        const JournalUmgebung& umgebung, const JournalAusgabenBauen& ausgaben, QWidget* eltern = nullptr);
    ~frmBuchungsjournal() override;

    // Fills the lists and the function box, presets year, date and VAT rate, opens the journal
    // list, shows its first entry and shows the window.
    void Aufruf();

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void zeigen();
    void navigieren(int richtung);
    void ausfuehren();
    void hinzufuegen();
    void bearbeiten();
    void loeschen();
    void stornieren();
    void spendenquittung(int art);
    void journalDrucken(bool drucken);
    void jahresabschluss();

    void mitgliedGewaehlt();
    void buchungsdatumVerlassen();
    void sollHabenGewaehlt();
    void betragVerlassen();
    void betragFaerben();
    void felderLeeren();
    void nachAenderungZeigen(int nr, int jahr);
    // The entry as the fields hold it; nullopt after a message about a field.
    std::optional<Buchung> buchungAusFeldern();
    bool listeBereit();
    void fehlschlag(const std::exception& fehler, const QString& beschreibung, const QString& vorgang);

    QLineEdit* text(const QString& name) const;
    QComboBox* liste(const QString& name) const;

    JournalUmgebung m_umgebung;
    core::Datensatzformular m_formular;
    JournalAusgaben m_ausgaben;
    std::unique_ptr<Buchungsliste> m_liste;
};

} // namespace korvella::invoicing
