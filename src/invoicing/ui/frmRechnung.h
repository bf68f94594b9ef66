#pragma once

#include "invoicing/Rechnungsdaten.h"

#include "data/Datenquelle.h"
#include "output/BerichtVorschauDrucken.h"

#include <QDate>
#include <QList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace korvella::core {
class Auswahlfeld;
class Fensteroeffner;
class Textfeld;
} // namespace korvella::core

namespace korvella::invoicing {

// What the invoice editor works with: the database, the signed-in user, where its reports go (for
// the window they are shown in: preview, messages, print target), the window opener (text modules,
// header and footer texts) and today's date.
struct RechnungsUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    std::function<output::BerichtUmgebung(QWidget* fenster)> berichte;
    core::Fensteroeffner* oeffner = nullptr;
    QDate heute = QDate::currentDate();
};

// "Rechnung": writes and edits the association's invoices and credit notes: header, positions,
// travel costs, header and footer texts, running totals; printed invoices are locked.
class frmRechnung : public QWidget {
    Q_OBJECT
public:
    static constexpr int SeiteKopf = 0;
    static constexpr int SeitePosition = 1;
    static constexpr int SeiteKosten = 2;
    static constexpr int SeiteUebersicht = 3;
    static constexpr int SeiteTexte = 4;

    explicit frmRechnung(const RechnungsUmgebung& umgebung, QWidget* eltern = nullptr);
    ~frmRechnung() override;

    // "Erstellen" or "Bearbeiten". Returns the mode the window runs in: "Bearbeiten" without any
    // invoice of the user in the current year becomes "Erstellen".
    QString Aufruf(const QString& modus);
    const QString& modus() const { return m_modus; }

private:
    void bauen();
    void laden();
    void neuBeginnen();
    void leeren();

    void mitgliedGewaehlt();
    void mitgliedSuchen();
    void zahlungsbedingungGewaehlt();
    void faelligkeitBerechnen();
    void eigenschaftGeaendert(int index);
    void seiteGewechselt(int seite);

    int nummer() const;
    int jahr() const;
    bool kopfPflichtfelderFehlen();
    bool kopfAnlegen();
    void positionSpeichern();
    void positionLeerenFuerNaechste(int naechste);
    void positionLoeschen();
    void fahrtkostenHinzufuegen();
    void texteSpeichern();
    void texteUebernehmen(const QString& kopftext, const QString& fusstext);
    void bausteinWaehlen();
    void kopfFusstextWaehlen();

    void uebersichtZeigen();
    void ausfuehren();
    void aendern();
    void verwerfen();
    void bericht(bool drucken);
    void funktionFehler(const QString& details);

    void navigieren(int richtung);
    void navigationSetzen(int index, int anzahl);
    void kopfZeigen(const RechnungsKopfZeile& kopf);
    void positionZeigen(const RechnungsPosition& position);
    void sperren(bool gesperrt);
    void protokollieren(const std::exception& fehler, const QString& beschreibung, const QString& funktion);

    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

    RechnungsUmgebung m_umgebung;
    QString m_modus;
    bool m_kopfGespeichert = false;
    QList<RechnungsKopfZeile> m_koepfe;
    int m_kopfIndex = -1;
    QList<RechnungsPosition> m_positionen;
    int m_positionIndex = -1;

    QLineEdit* m_nummer = nullptr;
    QLineEdit* m_jahr = nullptr;
    core::Textfeld* m_datum = nullptr;
    QComboBox* m_funktion = nullptr;
    QPushButton* m_ausfuehren = nullptr;
    QTabWidget* m_seiten = nullptr;

    core::Auswahlfeld* m_mitglied = nullptr;
    QPushButton* m_suchen = nullptr;
    QList<QLineEdit*> m_kunde; // index 1 to 5; 0 unused
    QLabel* m_kundeText = nullptr;
    core::Auswahlfeld* m_firma = nullptr;
    core::Auswahlfeld* m_zahlung = nullptr;
    QList<QLineEdit*> m_zahlungsfelder;
    QLineEdit* m_bemerkung = nullptr;
    QList<QCheckBox*> m_eigenschaften;

    QList<QLineEdit*> m_position; // 0 to 5
    QPlainTextEdit* m_positionstext = nullptr; // txtRechnungsposition(6)
    core::Auswahlfeld* m_mwst = nullptr;
    QPushButton* m_positionNeu = nullptr;
    QPushButton* m_positionLoeschen = nullptr;
    QPushButton* m_baustein = nullptr;

    QList<QLineEdit*> m_fahrt; // 0 to 3
    core::Auswahlfeld* m_tag = nullptr;
    core::Auswahlfeld* m_monat = nullptr;
    QPushButton* m_hinzufuegen = nullptr;

    QTreeWidget* m_tabelle = nullptr;
    QPlainTextEdit* m_hilfstext = nullptr;
    QLabel* m_stunden = nullptr;
    QLabel* m_summe = nullptr;

    QPlainTextEdit* m_kopftext = nullptr;
    QPlainTextEdit* m_fusstext = nullptr;
    QPushButton* m_textAendern = nullptr;
};

} // namespace korvella::invoicing
