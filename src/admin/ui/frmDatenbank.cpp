/*
 * Shows the database in two tabs: a list of tables with a read-only grid of the chosen table's
 * rows, and a list of stored queries with an SQL editor, a result tree and a tool button for
 * actions. A menu entry only relabels the tool button (aktionWaehlen); clicking the button runs
 * the action its text names (aktionAusfuehren). Every action works on m_quelle through the free
 * functions of Datenbankpflege. Failures are logged by fehlschlag under "frmDatenbank;" plus the
 * action's name and then reported to the user. Reading and changing are gated by m_administrator,
 * both in the constructor and again in the entry points.
 */
#include "frmDatenbank.h"

#include "admin/Datenbankpflege.h"
#include "core/Logbuch.h"
#include "core/Programmordner.h"
#include "core/ui/Formular.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"
#include "data/DbFehler.h"

#include <QAbstractTableModel>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::admin {
namespace {

// The button's first text matches no action, so a click before anything is chosen opens the menu.
const QString Auswahl = QStringLiteral("Auswahl");
const QString NeuErstellen = QStringLiteral("Neu Erstellen");
const QString Ueberschreiben = QStringLiteral("Überschreiben");
const QString Loeschen = QStringLiteral("Löschen");
const QString SyntaxPruefenText = QStringLiteral("Syntax prüfen");
const QString SqlAusfuehrenText = QStringLiteral("SQL ausführen");
const QString Funktion = QStringLiteral("frmDatenbank");

// The rows of one table for the grid, read-only: changes go through "SQL ausführen".
class Tabellenmodell : public QAbstractTableModel {
public:
    explicit Tabellenmodell(QObject* eltern)
        : QAbstractTableModel(eltern)
    {
    }

    // Takes the result by value and moves it in; the reset makes attached views ask for counts and
    // cells again.
    void setzen(data::Ergebnis e)
    {
        beginResetModel();
        m_daten = std::move(e);
        endResetModel();
    }

    int rowCount(const QModelIndex& eltern = {}) const override
    {
        // The model is a flat table: a valid parent has no children.
        return eltern.isValid() ? 0 : static_cast<int>(m_daten.zeilen.size());
    }
    int columnCount(const QModelIndex& eltern = {}) const override
    {
        return eltern.isValid() ? 0 : static_cast<int>(m_daten.spalten.size());
    }
    QVariant data(const QModelIndex& index, int rolle) const override
    {
        // The tooltip shows the same text as the cell, so text cut off by the 300 px column cap
        // can still be read.
        if (!index.isValid() || (rolle != Qt::DisplayRole && rolle != Qt::ToolTipRole))
            return {};
        // Each row must hold at least as many values as there are column names; only the index's
        // validity is checked here.
        return Anzeigetext(m_daten.zeilen[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())]);
    }
    QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override
    {
        if (rolle != Qt::DisplayRole)
            return {};
        if (richtung == Qt::Horizontal)
            return abschnitt < m_daten.spalten.size() ? m_daten.spalten[abschnitt] : QVariant();
        // Rows are numbered from 1, so row 0 shows "1".
        return abschnitt + 1;
    }

private:
    data::Ergebnis m_daten;
};

// Default Namenseingabe: Cancel gives nullopt, and OK on an empty field gives an empty string,
// which neuErstellen treats like a cancel.
std::optional<QString> NamenErfragen(QWidget* fenster, const QString& aufforderung)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(fenster, core::Meldungstitel, aufforderung, QLineEdit::Normal, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QListWidget* liste(const QString& name, QWidget* eltern)
{
    auto* l = new QListWidget(eltern);
    l->setObjectName(name);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// Puts the names into the list and keeps the chosen one chosen when it is still there.
void namenSetzen(QListWidget* l, const QStringList& namen)
{
    // The text is taken before clear() deletes the items. For example, if "Kunden" was current and
    // is still in the new names, it becomes current again; if it is gone, nothing is chosen.
    const QString vorher = l->currentItem() ? l->currentItem()->text() : QString();
    l->clear();
    l->addItems(namen);
    const auto treffer = l->findItems(vorher, Qt::MatchExactly);
    // An empty previous text means nothing was chosen, so nothing is chosen after the refill
    // either.
    if (!vorher.isEmpty() && !treffer.isEmpty())
        l->setCurrentItem(treffer.first());
}

} // namespace

frmDatenbank::frmDatenbank(const data::Datenquelle& quelle, const QString& anwender, bool administrator,
    Namenseingabe namenseingabe, QWidget* eltern)
    : QWidget(eltern)
    , m_quelle(quelle)
    , m_anwender(anwender)
    , m_administrator(administrator)
    , m_namenseingabe(namenseingabe ? std::move(namenseingabe) : Namenseingabe(NamenErfragen))
{
    setObjectName(QStringLiteral("frmDatenbank"));
    setWindowTitle(QStringLiteral("Datenbank"));

    m_seiten = new QTabWidget(this);
    m_seiten->setObjectName(QStringLiteral("SSTab1"));

    // Page 1: tables and the rows of the one clicked.
    auto* tabellenSeite = new QWidget(m_seiten);
    m_tabellen = liste(QStringLiteral("lst"), tabellenSeite);
    m_tabellen->setToolTip(QStringLiteral("Tabelle anklicken, um ihre Datensätze anzuzeigen"));
    m_raster = new QTableView(tabellenSeite);
    m_raster->setObjectName(QStringLiteral("dgtable"));
    // The model is parented to the grid and is destroyed with it; tabelleZeigen relies on this
    // being a Tabellenmodell.
    m_raster->setModel(new Tabellenmodell(m_raster));
    m_raster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_raster->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_raster->verticalHeader()->setDefaultSectionSize(m_raster->fontMetrics().height() + 6);
    auto* aktualisieren = new QPushButton(QStringLiteral("&Ausführen"), tabellenSeite);
    aktualisieren->setObjectName(QStringLiteral("cmdAktualisieren"));
    aktualisieren->setToolTip(QStringLiteral("Tabellen und Abfragen neu einlesen"));
    auto* tabellenRaster = new QGridLayout(tabellenSeite);
    tabellenRaster->addWidget(new QLabel(QStringLiteral("Tabellen:"), tabellenSeite), 0, 0);
    tabellenRaster->addWidget(new QLabel(QStringLiteral("Datensätze:"), tabellenSeite), 0, 1);
    tabellenRaster->addWidget(m_tabellen, 1, 0);
    tabellenRaster->addWidget(m_raster, 1, 1);
    auto* tabellenKnoepfe = new QHBoxLayout;
    tabellenKnoepfe->addStretch(1);
    tabellenKnoepfe->addWidget(aktualisieren);
    tabellenRaster->addLayout(tabellenKnoepfe, 2, 0, 1, 2);
    tabellenRaster->setColumnStretch(1, 1);
    m_tabellen->setFixedWidth(260);
    m_seiten->addTab(tabellenSeite, QStringLiteral("Tabellen"));

    // Page 2: stored queries, the SQL field, the result list and the action button.
    auto* abfragenSeite = new QWidget(m_seiten);
    m_abfragen = liste(QStringLiteral("lstAbfrage"), abfragenSeite);
    m_abfragen->setToolTip(QStringLiteral("Abfrage anklicken, um ihren SQL-Text anzuzeigen"));
    m_abfragen->setFixedWidth(260);
    m_sql = new QPlainTextEdit(abfragenSeite);
    m_sql->setObjectName(QStringLiteral("txtAbfrage"));
    m_sql->setToolTip(QStringLiteral("SQL-Text der Abfrage"));
    // Tab moves the focus on instead of inserting a tab character into the SQL.
    m_sql->setTabChangesFocus(true);
    m_sql->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_sql->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ergebnis = new QTreeWidget(abfragenSeite);
    m_ergebnis->setObjectName(QStringLiteral("lvAbfrage"));
    m_ergebnis->setRootIsDecorated(false);
    m_ergebnis->setAlternatingRowColors(true);
    m_ergebnis->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Beschreibung")});
    core::ListeSortierbarMachen(m_ergebnis);
    m_aktion = new QToolButton(abfragenSeite);
    m_aktion->setObjectName(QStringLiteral("cmdSpeichern"));
    m_aktion->setText(Auswahl);
    m_aktion->setToolTip(QStringLiteral("Neu,- oder vorhandene Abfrage erstellen/überschreiben"));
    // The main part of the button runs the chosen action; its arrow opens the menu.
    m_aktion->setPopupMode(QToolButton::MenuButtonPopup);
    m_aktion->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Wide enough for the longest action text plus room for the menu arrow.
    m_aktion->setMinimumWidth(m_aktion->fontMetrics().horizontalAdvance(SyntaxPruefenText) + 48);
    auto* menue = new QMenu(m_aktion);
    menue->setObjectName(QStringLiteral("mnuAktion"));
    for (const QString& text : {NeuErstellen, Ueberschreiben, Loeschen, SyntaxPruefenText, SqlAusfuehrenText}) {
        QAction* a = menue->addAction(text);
        // Each entry captures its own text by value; choosing one only relabels the button and
        // runs nothing.
        connect(a, &QAction::triggered, this, [this, text] { aktionWaehlen(text); });
    }
    m_aktion->setMenu(menue);
    auto* abfragenRaster = new QGridLayout(abfragenSeite);
    abfragenRaster->addWidget(new QLabel(QStringLiteral("Abfragen:"), abfragenSeite), 0, 0);
    abfragenRaster->addWidget(new QLabel(QStringLiteral("SQL:"), abfragenSeite), 0, 1);
    abfragenRaster->addWidget(m_abfragen, 1, 0, 3, 1);
    abfragenRaster->addWidget(m_sql, 1, 1);
    abfragenRaster->addWidget(new QLabel(QStringLiteral("Ergebnis:"), abfragenSeite), 2, 1);
    abfragenRaster->addWidget(m_ergebnis, 3, 1);
    auto* abfragenKnoepfe = new QHBoxLayout;
    abfragenKnoepfe->addStretch(1);
    abfragenKnoepfe->addWidget(m_aktion);
    abfragenRaster->addLayout(abfragenKnoepfe, 4, 0, 1, 2);
    abfragenRaster->setColumnStretch(1, 1);
    abfragenRaster->setRowStretch(1, 2);
    abfragenRaster->setRowStretch(3, 3);
    m_seiten->addTab(abfragenSeite, QStringLiteral("Abfragen"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_seiten);

    setTabOrder(m_tabellen, m_raster);
    setTabOrder(m_raster, aktualisieren);
    setTabOrder(m_abfragen, m_sql);
    setTabOrder(m_sql, m_ergebnis);
    setTabOrder(m_ergebnis, m_aktion);

    // Reacting to the current row means keyboard navigation also loads the rows.
    connect(m_tabellen, &QListWidget::currentRowChanged, this, [this] { tabelleZeigen(); });
    // itemClicked also fires when the already current query is clicked again, so its stored SQL
    // replaces whatever was typed.
    connect(m_abfragen, &QListWidget::itemClicked, this, [this] { abfrageZeigen(); });
    connect(m_abfragen, &QListWidget::currentRowChanged, this, [this] { abfrageZeigen(); });
    connect(aktualisieren, &QPushButton::clicked, this, [this] { listenFuellen(); });
    connect(m_aktion, &QToolButton::clicked, this, [this] { aktionAusfuehren(); });

    core::FormularEinrichten(this);
    setMinimumSize(640, 420);
    m_seiten->setCurrentIndex(0);
    // The whole tab widget is disabled, so the lists stay empty and no action can be started.
    if (!m_administrator) {
        // Nothing of the database is read for a user without the right to see it.
        m_seiten->setEnabled(false);
        return;
    }
    listenFuellen();
    core::StatusTextSetzen(QStringLiteral("Datenbank geladen..."));
}

bool frmDatenbank::Aufruf()
{
    // Callers use the result to decide whether to show the window; for non-administrators the
    // warning is shown here.
    if (m_administrator)
        return true;
    core::Meldung::warnung(this, DatenbankNurAdministratorMeldung);
    return false;
}

void frmDatenbank::fehlschlag(const std::exception& fehler, const QString& beschreibung, const QString& funktion)
{
    // The function name is prefixed, for example "frmDatenbank;ListenFuellen", and the log entry
    // carries the user name.
    core::FehlschlagProtokollieren(m_quelle, fehler, beschreibung, Funktion + u';' + funktion, m_anwender);
}

void frmDatenbank::listenFuellen()
{
    if (!m_administrator)
        return;
    try {
        const core::Sanduhr sanduhr;
        // Refilling keeps the choice and does not count as a click: the grid and the typed SQL stay.
        const QSignalBlocker sperreTabellen(m_tabellen);
        const QSignalBlocker sperreAbfragen(m_abfragen);
        // Tables are read before queries; if reading the tables throws, the query list keeps its
        // old entries.
        namenSetzen(m_tabellen, TabellenListe(m_quelle));
        namenSetzen(m_abfragen, AbfragenListe(m_quelle));
    } catch (const std::exception& e) {
        fehlschlag(e, QStringLiteral("Fehler beim Lesen der Tabellen und Abfragen"), QStringLiteral("ListenFuellen"));
        core::FehlerMelden(this, e);
    }
}

void frmDatenbank::tabelleZeigen()
{
    QListWidgetItem* eintrag = m_tabellen->currentItem();
    // A refill that leaves no table chosen lands here with no item and does nothing.
    if (!eintrag || !m_administrator)
        return;
    auto* modell = static_cast<Tabellenmodell*>(m_raster->model());
    try {
        const core::Sanduhr sanduhr;
        modell->setzen(TabellenInhalt(m_quelle, eintrag->text()));
        // Columns are fitted to their contents, then capped at 300 px: one that wants 450 gets
        // 300, one that wants 120 keeps 120.
        m_raster->resizeColumnsToContents();
        for (int s = 0; s < modell->columnCount(); ++s)
            m_raster->setColumnWidth(s, std::min(m_raster->columnWidth(s), 300));
    } catch (const std::exception& e) {
        // The grid is emptied on failure, so no rows of a previously shown table remain under the
        // new name.
        modell->setzen({});
        fehlschlag(e, QStringLiteral("Fehler beim Lesen der Tabelle %1").arg(eintrag->text()),
            QStringLiteral("TabelleZeigen"));
        core::FehlerMelden(this, e);
    }
}

void frmDatenbank::abfrageZeigen()
{
    const QString name = gewaehlteAbfrage();
    if (name.isEmpty())
        return;
    try {
        // If reading fails, the editor keeps its previous text.
        m_sql->setPlainText(AbfrageSql(m_quelle, name));
    } catch (const std::exception& e) {
        fehlschlag(e, QStringLiteral("Fehler beim Lesen der Abfrage %1").arg(name), QStringLiteral("AbfrageZeigen"));
        core::FehlerMelden(this, e);
    }
}

QString frmDatenbank::gewaehlteAbfrage() const
{
    const QListWidgetItem* eintrag = m_abfragen->currentItem();
    // The item must be selected as well as current; after a refill without a match nothing is, and
    // the callers get an empty name.
    return eintrag && eintrag->isSelected() ? eintrag->text() : QString();
}

QString frmDatenbank::sqlText() const
{
    return m_sql->toPlainText();
}

void frmDatenbank::aktionWaehlen(const QString& aktion)
{
    m_aktion->setText(aktion);
}

void frmDatenbank::aktionAusfuehren()
{
    if (!m_administrator)
        return;
    // Dispatches on the button's text; "Auswahl" or any unknown text opens the menu instead.
    const QString aktion = m_aktion->text();
    if (aktion == NeuErstellen)
        neuErstellen();
    else if (aktion == Ueberschreiben)
        ueberschreiben();
    else if (aktion == Loeschen)
        loeschen();
    else if (aktion == SyntaxPruefenText)
        syntaxPruefen();
    else if (aktion == SqlAusfuehrenText)
        sqlAusfuehren();
    else
        m_aktion->showMenu();
}

void frmDatenbank::neuErstellen()
{
    const QString sql = sqlText();
    // With empty SQL nothing happens and no message is shown.
    if (sql.trimmed().isEmpty())
        return;
    const std::optional<QString> antwort = m_namenseingabe(this, AbfrageNamenFrage);
    // A cancelled dialog and a blank name both end here without a message; the name is stored
    // trimmed.
    if (!antwort || antwort->trimmed().isEmpty())
        return;
    const QString name = antwort->trimmed();
    try {
        QString fehler;
        // AbfrageAnlegen writes the server's message into fehler; it is logged with the general
        // error number when the query is refused.
        switch (AbfrageAnlegen(m_quelle, name, sql, &fehler)) {
        case AbfrageAenderung::Erledigt:
            core::Meldung::information(this, QStringLiteral("Abfrage %1 wurde erfolgreich erstellt!").arg(name));
            listenFuellen();
            break;
        case AbfrageAenderung::NameVorhanden:
            core::Meldung::information(this, AbfrageVorhandenMeldung);
            break;
        case AbfrageAenderung::NameUngueltig:
            core::Meldung::information(this,
                QStringLiteral("Der Name einer Abfrage darf höchstens %1 Zeichen lang sein.")
                    .arg(AbfrageNameHoechstens));
            break;
        case AbfrageAenderung::SqlUngueltig:
        // NichtVorhanden is reported the same way as a syntax error.
        case AbfrageAenderung::NichtVorhanden:
            fehlschlag(data::DbFehler(data::fehlernr::Allgemein, fehler), QStringLiteral("Abfrage nicht erstellt"),
                QStringLiteral("NeuErstellen"));
            core::Meldung::information(
                this, QStringLiteral("Syntax falsch!\r\nDie Abfrage %1 wurde nicht erstellt.").arg(name));
            break;
        }
    } catch (const std::exception& e) {
        fehlschlag(e, QStringLiteral("Fehler beim Erstellen der Abfrage %1").arg(name), QStringLiteral("NeuErstellen"));
        core::FehlerMelden(this, e);
    }
}

void frmDatenbank::ueberschreiben()
{
    const QString sql = sqlText();
    if (sql.trimmed().isEmpty())
        return;
    // Overwriting always targets the query selected in the list, never a typed name.
    const QString name = gewaehlteAbfrage();
    if (name.isEmpty()) {
        core::Meldung::information(this, AbfrageWaehlenMeldung);
        return;
    }
    if (!core::Meldung::frage(this, QStringLiteral("Abfrage %1 bearbeiten?").arg(name)))
        return;
    try {
        QString fehler;
        switch (AbfrageUeberschreiben(m_quelle, name, sql, &fehler)) {
        case AbfrageAenderung::Erledigt:
            core::Meldung::information(this, AbfrageUeberarbeitetMeldung);
            listenFuellen();
            break;
        case AbfrageAenderung::SqlUngueltig:
            fehlschlag(data::DbFehler(data::fehlernr::Allgemein, fehler), QStringLiteral("Abfrage nicht überschrieben"),
                QStringLiteral("Ueberschreiben"));
            core::Meldung::information(
                this, QStringLiteral("Syntax falsch!\r\nDie Abfrage %1 wurde nicht geändert.").arg(name));
            break;
        case AbfrageAenderung::NichtVorhanden:
        // Any result other than Erledigt or a syntax error is reported as a vanished query, and
        // the list is refilled to match.
        case AbfrageAenderung::NameVorhanden:
        case AbfrageAenderung::NameUngueltig:
            core::Meldung::information(this, QStringLiteral("Die Abfrage %1 ist nicht mehr vorhanden.").arg(name));
            listenFuellen();
            break;
        }
    } catch (const std::exception& e) {
        fehlschlag(
            e, QStringLiteral("Fehler beim Überschreiben der Abfrage %1").arg(name), QStringLiteral("Ueberschreiben"));
        core::FehlerMelden(this, e);
    }
}

void frmDatenbank::loeschen()
{
    const QString name = gewaehlteAbfrage();
    if (name.isEmpty()) {
        core::Meldung::information(this, AbfrageWaehlenMeldung);
        return;
    }
    if (!core::Meldung::frage(this, QStringLiteral("Abfrage %1 löschen?").arg(name), true))
        return;
    try {
        // Any result other than Erledigt is reported as a vanished query; the list is refilled in
        // both cases.
        if (AbfrageLoeschen(m_quelle, name) == AbfrageAenderung::Erledigt)
            core::Meldung::information(this, AbfrageGeloeschtMeldung);
        else
            core::Meldung::information(this, QStringLiteral("Die Abfrage %1 ist nicht mehr vorhanden.").arg(name));
        listenFuellen();
    } catch (const std::exception& e) {
        fehlschlag(e, QStringLiteral("Fehler beim Löschen der Abfrage %1").arg(name), QStringLiteral("Loeschen"));
        core::FehlerMelden(this, e);
    }
}

void frmDatenbank::syntaxPruefen()
{
    data::Ergebnis e;
    try {
        const core::Sanduhr sanduhr;
        e = SyntaxPruefen(m_quelle, sqlText());
    } catch (const std::exception& f) {
        fehlschlag(f, QStringLiteral("Syntax prüfen fehlgeschlagen"), QStringLiteral("SyntaxPruefen"));
        core::Meldung::information(this, SyntaxFalschMeldung);
        return;
    }
    m_ergebnis->clear();
    // The result's own column names replace the "ID"/"Beschreibung" headers set in the
    // constructor.
    m_ergebnis->setColumnCount(static_cast<int>(e.spalten.size()));
    m_ergebnis->setHeaderLabels(e.spalten);
    QList<QTreeWidgetItem*> zeilen;
    zeilen.reserve(static_cast<qsizetype>(e.zeilen.size()));
    for (const auto& z : e.zeilen) {
        QStringList texte;
        for (const data::Wert& w : z)
            texte << Anzeigetext(w);
        zeilen << new QTreeWidgetItem(texte);
    }
    m_ergebnis->addTopLevelItems(zeilen);
    for (int s = 0; s < m_ergebnis->columnCount(); ++s) {
        m_ergebnis->resizeColumnToContents(s);
        // Each column is capped at 300 px, as in tabelleZeigen.
        m_ergebnis->setColumnWidth(s, std::min(m_ergebnis->columnWidth(s), 300));
    }
}

void frmDatenbank::sqlAusfuehren()
{
    const QString sql = sqlText();
    if (sql.trimmed().isEmpty())
        return;
    // The SQL runs only after explicit confirmation.
    if (!core::Meldung::frage(this, SqlAusfuehrenFrage))
        return;
    try {
        const core::Sanduhr sanduhr;
        SqlAusfuehren(m_quelle, sql);
    } catch (const std::exception& e) {
        fehlschlag(e, QStringLiteral("SQL ausführen fehlgeschlagen"), QStringLiteral("SQLAusfuehren"));
        // Any failure is answered with the same hint, whatever its cause; the details go only to
        // the log.
        core::Meldung::information(this, SqlNurAenderungenMeldung);
        return;
    }
    core::Meldung::information(this, SqlAusgefuehrtMeldung);
    // After success, the lists are refilled and the current table is read again, since the SQL may
    // have changed tables or rows; tabelleZeigen does nothing when no table is chosen.
    listenFuellen();
    tabelleZeigen();
}

} // namespace korvella::admin
