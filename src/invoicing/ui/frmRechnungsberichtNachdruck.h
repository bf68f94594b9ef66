#pragma once

#include "invoicing/Rechnungsuebersicht.h"

#include "data/Datenquelle.h"
#include "output/BerichtVorschauDrucken.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace korvella::core {
class Auswahlfeld;
}

namespace korvella::invoicing {

// What the invoice overview works with: the database, the signed-in user, the calendar folder and
// the place written into the invoice appointments (installation settings), where its reports go
// and today's date.
struct RechnungsuebersichtUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    QString kalenderOrdner;
    QString terminOrt;
    std::function<output::BerichtUmgebung(QWidget* fenster)> berichte;
    QDate heute = QDate::currentDate();
};

// "Rechnung - Nachdruck": the invoices of an office for a year and month with their totals;
// reprints, books payments, cancels and writes due dates, payment states and month totals into
// the office's calendar.
class frmRechnungsberichtNachdruck : public QWidget {
    Q_OBJECT
public:
    // Columns of lvTable.
    enum Spalte {
        SpNummer,
        SpMitglied,
        SpName,
        SpDatum,
        SpFaelligkeit,
        SpBrutto,
        SpNetto,
        SpGedruckt,
        SpGebucht,
        SpBuchungsdatum,
        SpGutschrift,
        SpStatus,
        SpKalender,
        SpKalendername,
        Spaltenzahl
    };

    explicit frmRechnungsberichtNachdruck(const RechnungsuebersichtUmgebung& umgebung, QWidget* eltern = nullptr);
    ~frmRechnungsberichtNachdruck() override;

    // Fills the office, year and month lists, lists the invoices and shows the window.
    void Aufruf();

protected:
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void bauen();
    // Lists the invoices again; the invoice with number `waehlen` is selected afterwards.
    void aktualisieren(int waehlen = 0);
    void markieren();
    void ausfuehren();

    // The year chosen, 0 when none.
    int jahr() const;
    // "*" without a selected month, else the month number (100 for "Alle Anzeigen").
    QString monatParameter() const;
    // The invoice of the selected row (the current one among several), nullptr when none.
    const UebersichtZeile* gewaehlt() const;
    const UebersichtZeile* gewaehltOderMelden();

    void buchen();
    void buchungsdatumZeigen(QTreeWidgetItem* zeile);
    void buchungsdatumGewaehlt(const QDate& datum);
    void buchungsdatumVerbergen();
    bool buchungAusfuehren(const UebersichtZeile& zeile, const QDate& datum);
    void bericht(bool drucken);
    void stornieren();
    void faelligkeitEintragen();
    void bezahltEintragen();
    void gesamtumsatzEintragen();
    scheduling::KalenderUmgebung kalender() const;

    RechnungsuebersichtUmgebung m_umgebung;
    QList<UebersichtZeile> m_zeilen;
    UebersichtSummen m_summen;
    int m_buchungsNummer = 0; // the invoice the date picker books

    core::Auswahlfeld* m_firma = nullptr;
    core::Auswahlfeld* m_jahr = nullptr;
    core::Auswahlfeld* m_monat = nullptr;
    QRadioButton* m_kopie = nullptr;
    QRadioButton* m_original = nullptr;
    QTreeWidget* m_tabelle = nullptr;
    QDateEdit* m_datum = nullptr;
    QLabel* m_brutto = nullptr;
    QLabel* m_netto = nullptr;
    QLabel* m_mwst = nullptr;
    QLabel* m_markiert = nullptr;
    QLabel* m_bezahlt = nullptr;
    QLabel* m_offen = nullptr;
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
};

} // namespace korvella::invoicing
