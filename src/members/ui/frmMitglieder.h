#pragma once

#include "members/MitgliedSpeichern.h"
#include "members/Mitgliederliste.h"
#include "members/Mitgliedsfunktionen.h"

#include "core/ui/Datensatzformular.h"

#include <QWidget>

#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace korvella::core {
class Auswahlfeld;
class Fensteroeffner;
} // namespace korvella::core

namespace korvella::members {

// What the member window works with: the data, the signed-in user and how letters are printed.
struct MitgliederUmgebung {
    data::Datenquelle quelle;
    QString anwender;
    Briefdrucker drucken;

    // Letters through BriefDrucken on that environment.
    static MitgliederUmgebung aus(
        const data::Datenquelle& quelle, const QString& anwender, output::BriefUmgebung briefe);
};

// "Mitgliederstamm": creates, finds and changes members, moves their processing status on and
// prints their letters and card. The fields show the current row of one list of members
// (qryprmMitgliederstammAnzeigen); saving writes the member's own row and runs the list again.
class frmMitglieder : public QWidget {
    Q_OBJECT
public:
    // Other windows (map, card) are opened through `oeffner`; without one they stay closed.
    explicit frmMitglieder(
        MitgliederUmgebung umgebung, core::Fensteroeffner* oeffner = nullptr, QWidget* eltern = nullptr);
    ~frmMitglieder() override;

    // "Erstellen" and "Bearbeiten" open the list of the first association; "Anzeigen" shows exactly
    // the member `mitgliederID` (of the association `firmenID` when it belongs there).
    void Aufruf(const QString& modus, qint32 mitgliederID = 0, qint32 firmenID = 0, const QString& personal = {});

    const QString& modus() const { return m_modus; }
    // The list the fields show; for the tests and the benchmark.
    const Mitgliederliste& liste() const { return m_liste; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void bauen();
    void laden();
    void firmaGewaehlt();
    void personalFuellen();
    void listeOeffnen();
    void zeigen();
    void leeren();
    void navigieren(int richtung);
    void modusAnwenden();

    Mitgliedsfelder felder() const;
    void felderSetzen(const Mitgliedsfelder& f);
    Mitgliedskontext kontext() const;
    void melden(const Mitgliedsmeldung& m);
    // A function's message, its missing fields, and the list run again on its member.
    void melden(const Funktionsergebnis& r);
    bool pflichtfelderFehlen(const QStringList& namen);
    void nachSpeichern(qint32 nummer, bool gespeichert);

    void ausfuehren();
    void speichern(Speichervorgang vorgang);
    void kuendigen();
    void stornieren();

    void feldVerlassen(QWidget* feld);
    bool datumTaste(QWidget* feld, int taste, const QString& text);
    void bankeinzugSchalten(bool bankeinzug, bool abbuchungLeeren);
    void ibanErzeugen();
    void suchmodusBeginnen();
    void suchmodusBeenden();
    void suchen(QWidget* feld);
    void listensuche();
    void karte();
    void bildLaden();
    void bildZeigen(const QString& pfad);
    void plzOrtEinlesen();

    QWidget* feld(const QString& name) const { return m_formular.feld(name); }
    core::Auswahlfeld* auswahl(const QString& name) const;
    QString text(const QString& name) const { return m_formular.text(name); }
    void textSetzen(const QString& name, const QString& text) { m_formular.textSetzen(name, text); }

    MitgliederUmgebung m_umgebung;
    core::Fensteroeffner* m_oeffner = nullptr;
    core::Datensatzformular m_formular;
    Mitgliederliste m_liste;

    QString m_modus;
    qint32 m_aufrufNummer = 0;
    qint32 m_aufrufFirma = 0;
    QString m_aufrufPersonal;
    bool m_suchmodus = false;
    QString m_geladeneFaelligkeit;

    QButtonGroup* m_auswahl = nullptr;
    QLabel* m_suchhinweis = nullptr;
    QLabel* m_bild = nullptr;
    QLabel* m_bildDatei = nullptr;
    QPushButton* m_suchen = nullptr;
    QPushButton* m_listensuche = nullptr;
};

} // namespace korvella::members
