#pragma once

#include "core/Stammdaten.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/Meldung.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace korvella::refdata {

// What the maintenance windows need from the running program.
struct StammdatenUmgebung {
    data::Datenquelle quelle;
    QString anwender; // the signed-in user, written into the audit columns
};

// The record-window kit of core, under the names the reference windows use.
using core::BitteWaehlen;
using core::FehlerMelden;
using core::Feldart;
using core::FktBearbeiten;
using core::FktHinzufuegen;
using core::FktLoeschen;
using core::FktPflichtfelder;
using core::FunktionHinweis;
using core::NavigationAbgleichen;
using core::NurNummerischeWerte;
using core::SchluesselHinweis;
using core::Schluesselvergabe;
using core::Spalte;
using core::Spaltenwert;
using core::Stammdaten;
using core::StammdatenPflegen;
using core::Stammtabelle;

// One edited field of a maintenance window (fields 1, 2, … after the key field 0).
struct Feldbeschreibung {
    Feldbeschreibung(QString b, QString s, QString h = {}, Feldart a = Feldart::Text, int laenge = 0)
        : beschriftung(std::move(b))
        , spalte(std::move(s))
        , hinweis(std::move(h))
        , art(a)
        , maxLaenge(laenge)
    {
    }
    QString beschriftung;
    QString spalte;
    QString hinweis; // tool tip, also shown in the status bar while the field has the focus
    Feldart art;
    int maxLaenge; // 0: no limit
    bool mehrzeilig = false;
    bool nurLesen = false; // shown, never written
    bool nummerBeimVerlassen = false; // a non-numeric text is refused when the field is left
    QString einheit; // label after the field
    QString muster; // display pattern of a number
    QString leer; // what the emptied field shows
};

// The numbers of the three save modes of a window.
struct Speichermodi {
    int hinzufuegen = 2;
    int bearbeiten = 1;
    int loeschen = 3;
};

// What the fields show after a successful add.
enum class NachHinzufuegen { Zeigen, BezeichnungLeeren, AlleLeeren };

// Everything in which the common-pattern windows differ.
struct Fensterbeschreibung {
    QString name; // objectName, the window's class name
    QString titel;
    Stammtabelle tabelle; // its columns are taken from the fields
    QString schluesselBeschriftung;
    QList<Feldbeschreibung> felder;
    QStringList funktionen; // the function box in its order, "Bitte wählen ..." included
    QList<int> pflichtHinzufuegen; // field numbers, 0 is the key field
    QList<int> pflichtBearbeiten;
    QList<int> pflichtZeigen;
    QString meldungHinzugefuegt; // "" for none
    NachHinzufuegen nachHinzufuegen = NachHinzufuegen::Zeigen;
    QString meldungGeaendert;
    QString frageLoeschen; // "" deletes without a question; %1 is the current row's field 1
    QString meldungGeloescht; // "" for none
    bool nachLoeschenLeeren = true;
    QString meldungInVerwendung;
    QString meldungLoeschenOhneDatensatz = StammdatenPflegen; // information unless it is the default
    bool neuLesen = true; // read the table again after add and edit
    Speichermodi modi;
    bool leerMeldungBeimOeffnen = false; // an empty table is reported when the window opens
};

// The common pattern of the reference-data windows: the fields of one row, a function box whose
// choice "&Ausführen" carries out, and four navigation buttons. The table stays open from Aufruf
// to close; the window shows its current row.
class Stammdatenfenster : public QWidget {
    Q_OBJECT
public:
    Stammdatenfenster(const StammdatenUmgebung& umgebung, Fensterbeschreibung beschreibung, QWidget* eltern = nullptr);
    ~Stammdatenfenster() override;

    // Shows the navigation, fills the function box, opens the table with its first row and shows
    // the window.
    void Aufruf();
    const Fensterbeschreibung& beschreibung() const { return m_beschreibung; }

    // Carries out save mode `modus`, numbered as the window's description says.
    void Speichern(int modus);

protected:
    // Checks a window adds before saving; false stops the save.
    virtual bool hinzufuegenPruefen() { return true; }
    virtual bool bearbeitenPruefen() { return true; }

    // Before a save: true when no row of `tabelle` (key `schluessel`) holds field 1's text in
    // `spalte` (letter case ignored); otherwise shows `meldung`, or the look-up's own error, and
    // returns false. `fokus` puts the cursor back into field 1 after the message.
    bool bezeichnungFrei(
        const QString& tabelle, const QString& schluessel, const QString& spalte, const QString& meldung, bool fokus);

    QString feldText(int feld) const;
    void feldSetzen(int feld, const QString& text);
    QWidget* feld(int feld) const;
    const StammdatenUmgebung& umgebung() const { return m_umgebung; }
    Stammdaten* daten() const { return m_daten.get(); }

    void closeEvent(QCloseEvent* ereignis) override;

private:
    void laden();
    void zeigen();
    void leeren();
    void navigieren(int richtung);
    void funktionGewaehlt(int index);
    void ausfuehren();
    void hinzufuegen();
    void bearbeiten();
    void loeschen();
    void nummerPruefen(int feld);
    bool pflichtfelder(const QList<int>& felder);
    bool werteLesen(QList<data::Wert>& werte);
    void fehlerZeigen(const std::exception& fehler, const QString& vorgang);

    StammdatenUmgebung m_umgebung;
    Fensterbeschreibung m_beschreibung;
    std::unique_ptr<Stammdaten> m_daten;
    QList<QWidget*> m_felder; // 0 is the key field
    QList<int> m_spaltenFelder; // the fields that are written, in column order
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
};

} // namespace korvella::refdata
