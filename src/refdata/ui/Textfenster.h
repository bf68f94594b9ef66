#pragma once

#include "Stammdatenfenster.h"

#include "refdata/Textempfaenger.h"

class QPlainTextEdit;

namespace korvella::refdata {

// One multi-line field of a text window.
struct Textfeldbeschreibung {
    QString name; // objectName
    QString beschriftung;
    QString spalte;
    QString hinweis;
};

struct Textfensterbeschreibung {
    QString name;
    QString titel;
    Stammtabelle tabelle;
    QList<Textfeldbeschreibung> felder;
    bool pflichtfeld = false; // the first field must not be empty when saved
    bool hoheWartung = false; // the choosing-mode height in maintenance mode too
};

// The windows of the invoice texts: multi-line fields, the buttons "&Hinzufügen" (which becomes
// "&Speichern" while a new text is typed), "&Bearbeiten" (which becomes "&Fertigstellen" while the
// text shown is changed), "&Entfernen" and, in choosing mode, "&Verwenden", plus the navigation.
// While a text is added or changed the other buttons and the navigation wait, so that the typed
// text cannot land in another row.
class Textfenster : public QWidget {
    Q_OBJECT
public:
    Textfenster(const StammdatenUmgebung& umgebung, Textfensterbeschreibung beschreibung,
        Textempfaenger* empfaenger = nullptr, QWidget* eltern = nullptr);
    ~Textfenster() override;

    // "*" opens for maintenance; any other text for choosing, with "&Verwenden".
    void Aufruf(const QString& modus);
    bool auswahlModus() const { return m_auswahl; }

protected:
    // "&Verwenden": hands the current row's text(s) to the receiver.
    virtual void uebernehmen(Textempfaenger& empfaenger, const QStringList& texte) = 0;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    enum class Zustand { Ruhe, Hinzufuegen, Bearbeiten };

    void zeigen();
    void leeren();
    void navigieren(int richtung);
    void knoepfeSetzen();
    void hinzufuegenGeklickt();
    void bearbeitenGeklickt();
    void entfernen();
    void verwenden();
    bool speichern(bool neu);
    QList<data::Wert> werte() const;

    StammdatenUmgebung m_umgebung;
    Textfensterbeschreibung m_beschreibung;
    Textempfaenger* m_empfaenger = nullptr;
    std::unique_ptr<Stammdaten> m_daten;
    bool m_auswahl = false;
    Zustand m_zustand = Zustand::Ruhe;
    QList<QPlainTextEdit*> m_felder;
    QPushButton* m_hinzufuegen = nullptr;
    QPushButton* m_bearbeiten = nullptr;
    QPushButton* m_entfernen = nullptr;
    QPushButton* m_verwenden = nullptr;
    QList<QPushButton*> m_navigation;
};

} // namespace korvella::refdata
