#pragma once

#include "data/Datenquelle.h"

#include <QWidget>

#include <functional>
#include <optional>

class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace korvella::admin {

// How the window asks for a name; tests pass their own answer. nullopt when cancelled.
using Namenseingabe = std::function<std::optional<QString>(QWidget* fenster, const QString& aufforderung)>;

// "Datenbank": the tables with their rows, the stored queries, and SQL the administrator types
// (checked read-only or run in one transaction). Administrators only: for anyone else the window
// reads nothing and Aufruf refuses.
class frmDatenbank : public QWidget {
    Q_OBJECT
public:
    frmDatenbank(const data::Datenquelle& quelle, const QString& anwender, bool administrator,
        Namenseingabe namenseingabe = {}, QWidget* eltern = nullptr);

    // false after telling a user without administrator rights that the window is not for him.
    bool Aufruf();

    // Room for a table's columns when the main window opens it.
    QSize sizeHint() const override { return {900, 600}; }

private:
    void listenFuellen();
    void tabelleZeigen();
    void abfrageZeigen();
    void aktionWaehlen(const QString& aktion);
    void aktionAusfuehren();
    void neuErstellen();
    void ueberschreiben();
    void loeschen();
    void syntaxPruefen();
    void sqlAusfuehren();
    QString gewaehlteAbfrage() const;
    QString sqlText() const;
    void fehlschlag(const std::exception& fehler, const QString& beschreibung, const QString& funktion);

    data::Datenquelle m_quelle;
    QString m_anwender;
    bool m_administrator;
    Namenseingabe m_namenseingabe;
    QTabWidget* m_seiten = nullptr;
    QListWidget* m_tabellen = nullptr;
    QTableView* m_raster = nullptr;
    QListWidget* m_abfragen = nullptr;
    QPlainTextEdit* m_sql = nullptr;
    QTreeWidget* m_ergebnis = nullptr;
    QToolButton* m_aktion = nullptr;
};

inline const QString DatenbankNurAdministratorMeldung
    = QStringLiteral("Das Fenster Datenbank steht nur Anwendern mit Administratorrechten zur Verfügung.");
inline const QString AbfrageNamenFrage = QStringLiteral("Bitte Namen eintragen!");
inline const QString AbfrageVorhandenMeldung = QStringLiteral("Abfrage ist bereits vorhanden!");
inline const QString AbfrageUeberarbeitetMeldung = QStringLiteral("Abfrage wurde erfolgreich überarbeitet!");
inline const QString AbfrageGeloeschtMeldung = QStringLiteral("Abfrage wurde erfolgreich gelöscht!");
inline const QString SyntaxFalschMeldung = QStringLiteral("Syntax falsch oder Parameter wird erwartet!");
inline const QString SqlAusfuehrenFrage
    = QStringLiteral("SQL-Script ausführen?\r\nACHTUNG: Kann nicht Rückgängig gemacht werden!");
inline const QString SqlAusgefuehrtMeldung = QStringLiteral("SQL wurde erfolgreich ausgeführt!");
inline const QString SqlNurAenderungenMeldung
    = QStringLiteral("SQL-Script kann nur zum Ändern von Datensätzen angewandt werden!");
inline const QString AbfrageWaehlenMeldung = QStringLiteral("Bitte wählen Sie zuerst eine Abfrage aus der Liste.");

} // namespace korvella::admin
