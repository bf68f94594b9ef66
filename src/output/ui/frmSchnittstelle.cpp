/*
 * Builds the exchange window: pick a table, list its rows, filter them, export the checked rows,
 * or import a CSV file. Aufruf fills the table choice from the `Schnittstelle` rows, showing each
 * Bezeichnung and keeping the table name under RolleTabelle. datenAnzeigen reloads the list from
 * the database with the current filter. The list is the shared state that later steps read.
 * spaltenFuellen takes the filter's column choices from its header, and exportieren writes the
 * rows whose check box is set. After an import, whatever its outcome, the list is reloaded.
 */
#include "frmSchnittstelle.h"

#include "output/SchnittstelleImport.h"

#include "core/Logbuch.h"
#include "core/Programmordner.h"
#include "core/Twips.h"
#include "core/ui/Formular.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::output {
namespace {

// The filter offers *.csv files and, as a second choice, all files.
const QString DateiFilter = QStringLiteral("Excel Dateien (*.csv);;Alle Dateien (*)");
const QString LikeHinweis = QStringLiteral("Bei der Verwendung vom Like-Operanten, * + Wert + * Anweisung verwenden");
const QString LikeTitel = QStringLiteral("Wichtiger Hinweis");
// The table name travels with each combo entry under this role, while the entry shows the
// Bezeichnung.
constexpr int RolleTabelle = Qt::UserRole;

} // namespace

QString CsvDateiWaehlen(QWidget* fenster, bool speichern, const QString& ordner)
{
    return speichern ? QFileDialog::getSaveFileName(fenster, core::Meldungstitel, ordner, DateiFilter)
                     : QFileDialog::getOpenFileName(fenster, core::Meldungstitel, ordner, DateiFilter);
}

frmSchnittstelle::frmSchnittstelle(const SchnittstellenUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmSchnittstelle"));
    setWindowTitle(QStringLiteral("Schnittstelle"));

    m_tabellen = new QComboBox(this);
    m_tabellen->setObjectName(QStringLiteral("cmbTabellen"));
    m_tabellen->setToolTip(QStringLiteral("Tabelle für den Im- und Export auswählen"));
    m_tabellen->setMinimumWidth(260);
    auto* lblTabellen = new QLabel(QStringLiteral("Datenauswahl"), this);
    lblTabellen->setBuddy(m_tabellen);
    m_import = new QPushButton(QStringLiteral("Import"), this);
    m_import->setObjectName(QStringLiteral("cmdImport"));
    m_import->setToolTip(QStringLiteral("CSV-Datei in die gewählte Tabelle importieren"));
    m_export = new QPushButton(QStringLiteral("Export"), this);
    m_export->setObjectName(QStringLiteral("cmdExport"));
    m_export->setToolTip(QStringLiteral("Markierte Zeilen als CSV-Datei exportieren"));

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvTable"));
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setAlternatingRowColors(true);
    // Columns are set only when a table's rows arrive.
    m_liste->setColumnCount(0);
    m_liste->header()->setStretchLastSection(false);
    core::ListeSortierbarMachen(m_liste);

    m_alle = new QCheckBox(QStringLiteral("Alle auswählen"), this);
    m_alle->setObjectName(QStringLiteral("chkAlle"));
    m_bedingung = new QCheckBox(QStringLiteral("Filter anzeigen"), this);
    m_bedingung->setObjectName(QStringLiteral("chkBedingung"));

    m_rahmen = new QGroupBox(QStringLiteral("Bedingungen erstellen"), this);
    m_rahmen->setObjectName(QStringLiteral("fraBedingung"));
    m_spalte = new QComboBox(m_rahmen);
    m_spalte->setObjectName(QStringLiteral("cmbSpalte"));
    m_spalte->setMinimumWidth(180);
    m_operant = new QComboBox(m_rahmen);
    m_operant->setObjectName(QStringLiteral("cmbOperanten"));
    m_operant->setMinimumWidth(90);
    // The choices come from Operanten, the list DatenLesen checks the operator against.
    m_operant->addItems(Operanten);
    m_operant->setCurrentIndex(0);
    m_wert = new QLineEdit(m_rahmen);
    m_wert->setObjectName(QStringLiteral("txtBedingung"));
    m_wert->setMinimumWidth(180);
    m_filter = new QPushButton(QStringLiteral("Filter anwenden"), m_rahmen);
    m_filter->setObjectName(QStringLiteral("cmdFilter"));
    auto* lblSpalte = new QLabel(QStringLiteral("Spalten"), m_rahmen);
    lblSpalte->setBuddy(m_spalte);
    auto* lblOperant = new QLabel(QStringLiteral("Operanten"), m_rahmen);
    lblOperant->setBuddy(m_operant);
    auto* lblWert = new QLabel(QStringLiteral("Wert"), m_rahmen);
    lblWert->setBuddy(m_wert);
    auto* raster = new QGridLayout(m_rahmen);
    raster->addWidget(lblSpalte, 0, 0);
    raster->addWidget(lblOperant, 0, 1);
    raster->addWidget(lblWert, 0, 2);
    raster->addWidget(m_spalte, 1, 0);
    raster->addWidget(m_operant, 1, 1);
    raster->addWidget(m_wert, 1, 2);
    raster->addWidget(m_filter, 1, 3);
    raster->setColumnStretch(2, 1);
    // Hidden until "Filter anzeigen" is checked.
    m_rahmen->setVisible(false);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(lblTabellen);
    kopf->addWidget(m_tabellen, 1);
    kopf->addSpacing(12);
    kopf->addWidget(m_import);
    kopf->addWidget(m_export);
    auto* schalter = new QHBoxLayout;
    schalter->addWidget(m_alle);
    schalter->addWidget(m_bedingung);
    schalter->addStretch(1);
    auto* aussen = new QVBoxLayout(this);
    aussen->addLayout(kopf);
    aussen->addWidget(m_liste, 1);
    aussen->addLayout(schalter);
    aussen->addWidget(m_rahmen);

    setTabOrder(m_tabellen, m_import);
    setTabOrder(m_import, m_export);
    setTabOrder(m_export, m_liste);
    setTabOrder(m_liste, m_alle);
    setTabOrder(m_alle, m_bedingung);
    setTabOrder(m_bedingung, m_spalte);
    setTabOrder(m_spalte, m_operant);
    setTabOrder(m_operant, m_wert);
    setTabOrder(m_wert, m_filter);

    // activated fires only on a user choice, so setCurrentIndex in Aufruf does not trigger
    // tabelleGewaehlt; Aufruf loads the data itself.
    connect(m_tabellen, &QComboBox::activated, this, [this] { tabelleGewaehlt(); });
    connect(m_import, &QPushButton::clicked, this, [this] { importieren(); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportieren(); });
    connect(m_alle, &QCheckBox::toggled, this, [this](bool an) { alleAuswaehlen(an); });
    connect(m_bedingung, &QCheckBox::toggled, this, [this](bool an) { bedingungUmschalten(an); });
    // currentIndexChanged also fires on programmatic changes, so blanking the operator in
    // bedingungUmschalten hides the like tooltip.
    connect(m_operant, &QComboBox::currentIndexChanged, this, [this] { operantGewaehlt(); });
    connect(m_filter, &QPushButton::clicked, this, [this] { datenAnzeigen(); });
    // Return in the value field applies the filter like the button does.
    connect(m_wert, &QLineEdit::returnPressed, this, [this] { datenAnzeigen(); });

    resize(sizeHint());
    core::FormularEinrichten(this);
}

void frmSchnittstelle::Aufruf()
{
    m_tabellen->clear();
    try {
        // Each entry shows the Bezeichnung; the trimmed table name goes under RolleTabelle for
        // tabelle().
        for (const Schnittstellentabelle& t : SchnittstellenTabellen(m_umgebung.quelle)) {
            m_tabellen->addItem(t.bezeichnung);
            m_tabellen->setItemData(m_tabellen->count() - 1, t.tabelle, RolleTabelle);
        }
    } catch (const std::exception& e) {
        // A failure is logged and shown, but the window still opens with whatever entries were
        // added.
        core::FehlschlagProtokollieren(m_umgebung.quelle, e, QStringLiteral("Fehler beim Laden der Tabellenauswahl"),
            QStringLiteral("frmSchnittstelle.Aufruf"), m_umgebung.anwender);
        core::FehlerMelden(this, e);
    }
    if (m_tabellen->count() > 0)
        m_tabellen->setCurrentIndex(0);
    // With no entries, tabelle() is "" and datenAnzeigen only clears the list.
    datenAnzeigen();
    show();
    core::StatusTextSetzen(QStringLiteral("Schnittstelle geladen..."));
}

QString frmSchnittstelle::tabelle() const
{
    // "" when the combo is empty; every action checks for that and stops.
    return m_tabellen->currentData(RolleTabelle).toString();
}

QString frmSchnittstelle::bezeichnung() const
{
    return m_tabellen->currentText();
}

QString frmSchnittstelle::ordner() const
{
    // The folder is created before the file dialog is given it.
    QDir().mkpath(m_umgebung.austauschOrdner);
    return m_umgebung.austauschOrdner;
}

Filter frmSchnittstelle::filter() const
{
    // An unchecked box gives an empty Filter; a checked box with any part left empty is not active
    // either (see Filter::aktiv).
    if (!m_bedingung->isChecked())
        return {};
    return {m_spalte->currentText(), m_operant->currentText(), m_wert->text()};
}

void frmSchnittstelle::tabelleGewaehlt()
{
    // The columns of another table: the filter's column list is built anew.
    m_spalte->clear();
    // The list is loaded before spaltenFuellen runs, because spaltenFuellen reads the list's
    // header.
    datenAnzeigen();
    if (m_bedingung->isChecked())
        spaltenFuellen();
}

void frmSchnittstelle::datenAnzeigen()
{
    const core::Sanduhr sanduhr;
    m_liste->clear();
    m_liste->setColumnCount(0);
    // Signals are blocked so that resetting the box does not run alleAuswaehlen.
    m_alle->blockSignals(true);
    m_alle->setChecked(false);
    m_alle->blockSignals(false);
    const QString name = tabelle();
    if (name.isEmpty())
        return;
    const Tabelleninhalt inhalt = DatenAnzeigen(m_umgebung.quelle, m_umgebung.anwender, name, filter());
    // No rows means no columns either, so a filter that matches nothing also leaves no header for
    // spaltenFuellen.
    if (inhalt.zeilen.empty())
        return;
    m_liste->setColumnCount(static_cast<int>(inhalt.spalten.size()));
    m_liste->setHeaderLabels(inhalt.spalten);
    for (int i = 0; i < inhalt.spalten.size(); ++i)
        m_liste->setColumnWidth(i, core::TwipsZuPixel(1500));
    QList<QTreeWidgetItem*> eintraege;
    eintraege.reserve(static_cast<qsizetype>(inhalt.zeilen.size()));
    for (const QStringList& zeile : inhalt.zeilen) {
        // The first field is the row's text as it stands; the cells lose their carriage returns.
        QStringList texte = zeile;
        for (qsizetype i = 1; i < texte.size(); ++i)
            texte[i].remove(u'\r');
        auto* eintrag = new QTreeWidgetItem(texte);
        // The check box sits in column 0, and exportieren reads it there.
        eintrag->setFlags(eintrag->flags() | Qt::ItemIsUserCheckable);
        eintrag->setCheckState(0, Qt::Unchecked);
        eintraege << eintrag;
    }
    m_liste->addTopLevelItems(eintraege);
}

void frmSchnittstelle::alleAuswaehlen(bool an)
{
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* eintrag = m_liste->topLevelItem(i);
        // Checking and selecting go together; only the check state decides what is exported.
        eintrag->setCheckState(0, an ? Qt::Checked : Qt::Unchecked);
        eintrag->setSelected(an);
    }
}

void frmSchnittstelle::spaltenFuellen()
{
    m_spalte->clear();
    // The choices are the list's header texts, which are DatenLesen's column names, so the
    // filter's column lookup finds them exactly.
    for (int i = 0; i < m_liste->columnCount(); ++i)
        m_spalte->addItem(m_liste->headerItem()->text(i));
    // After bedingungUmschalten has blanked the operator, the first operator is chosen again.
    if (m_operant->currentIndex() < 0)
        m_operant->setCurrentIndex(0);
}

void frmSchnittstelle::bedingungUmschalten(bool an)
{
    if (an) {
        m_rahmen->setVisible(true);
        spaltenFuellen();
        return;
    }
    // Blanking the operator fires operantGewaehlt, which hides the like tooltip.
    m_spalte->setCurrentIndex(-1);
    m_operant->setCurrentIndex(-1);
    m_wert->clear();
    m_rahmen->setVisible(false);
    // The box is now unchecked, so filter() is empty and the list is reloaded without a filter.
    datenAnzeigen();
}

void frmSchnittstelle::operantGewaehlt()
{
    if (m_operant->currentText() == u"like") {
        m_wert->setToolTip(LikeHinweis);
        // The hint shows right under the field, and only while the field is on screen.
        if (m_wert->isVisible())
            QToolTip::showText(m_wert->mapToGlobal(QPoint(0, m_wert->height())),
                QStringLiteral("<b>%1</b><br>%2").arg(LikeTitel, LikeHinweis), m_wert);
    } else {
        m_wert->setToolTip(QString());
        QToolTip::hideText();
    }
}

void frmSchnittstelle::exportieren()
{
    if (tabelle().isEmpty())
        return;
    if (!core::Meldung::frage(this, bezeichnung() + QStringLiteral(" exportieren?")))
        return;
    // The save dialog opens in the exchange folder; an empty path means the user cancelled.
    const QString pfad = m_dateiwahl(this, true, ordner());
    if (pfad.isEmpty())
        return;
    Exportergebnis ergebnis = Exportergebnis::Fehler;
    {
        const core::Sanduhr sanduhr;
        QStringList spalten;
        // The header comes from the list, so the file has the columns currently shown.
        for (int i = 0; i < m_liste->columnCount(); ++i)
            spalten << m_liste->headerItem()->text(i);
        std::vector<QStringList> zeilen;
        for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
            QTreeWidgetItem* eintrag = m_liste->topLevelItem(i);
            // Only checked rows are written; with none checked, the file holds only the header
            // line.
            if (eintrag->checkState(0) != Qt::Checked)
                continue;
            // Exported rows are also selected, so the user can see which rows went out.
            eintrag->setSelected(true);
            QStringList texte;
            texte.reserve(spalten.size());
            // The texts are written as the list shows them, with carriage returns already removed
            // from column 1 on.
            for (int k = 0; k < spalten.size(); ++k)
                texte << eintrag->text(k);
            zeilen.push_back(std::move(texte));
        }
        // Inside the block, so the Sanduhr is destroyed before the message box opens.
        ergebnis = ListeExportieren(spalten, zeilen, pfad);
    }
    switch (ergebnis) {
    case Exportergebnis::Erfolg:
        core::Meldung::information(this, MeldungExportErfolg);
        break;
    case Exportergebnis::KeinZugriff:
        core::Meldung::warnung(this, MeldungKeinZugriff);
        break;
    case Exportergebnis::Fehler:
        core::Meldung::fehler(this, MeldungExportFehler);
        break;
    }
}

void frmSchnittstelle::importieren()
{
    if (tabelle().isEmpty())
        return;
    if (!core::Meldung::frage(this, bezeichnung() + QStringLiteral(" importieren?")))
        return;
    const QString pfad = m_dateiwahl(this, false, ordner());
    if (pfad.isEmpty())
        return;
    Importergebnis ergebnis;
    {
        const core::Sanduhr sanduhr;
        // tabelle() is read again here; the table choice cannot change while the modal question
        // and file dialog are open.
        ergebnis = TabelleImportieren(m_umgebung.quelle, m_umgebung.anwender, tabelle(), pfad);
    }
    switch (ergebnis.status) {
    case Importergebnis::Status::Erfolg:
        core::Meldung::information(this, MeldungImportErfolg);
        break;
    case Importergebnis::Status::Vorhanden:
        core::Meldung::information(this, ergebnis.meldung);
        break;
    case Importergebnis::Status::Fehler:
        core::Meldung::fehler(this, ergebnis.meldung);
        break;
    }
    // The list is reloaded after every outcome, so new rows appear and all check marks are
    // cleared.
    datenAnzeigen();
}

} // namespace korvella::output
