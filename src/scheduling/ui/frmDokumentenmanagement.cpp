/*
 * Builds and runs the document management window. It has a form for importing a file or a whole
 * folder with a document type, Key-ID and remark, and a checkable list of stored documents that
 * can be extracted to a folder, deleted or given a new remark. Aufruf fills the type choice and
 * the list. After every action DatenAnzeigen rereads all documents into m_dokumente and rebuilds
 * the list. Each list item keeps its index into m_dokumente, so sorting the items never breaks the
 * link to their data. Folder choice and text entry are passed in as function objects.
 */
#include "frmDokumentenmanagement.h"

#include "core/Logbuch.h"
#include "core/Twips.h"
#include "core/ui/Auswahlfeld.h"
#include "core/ui/Formular.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Textfeld.h"
#include "core/ui/Warten.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::scheduling {
namespace {

const QString Titel = QStringLiteral("Dokumenten-Management");
const QString ListeFehler = QStringLiteral("Fehler beim Erstellen der Dokumentenmangement-Liste");
const QString ListeFunktion = QStringLiteral("DatenAnzeigen aus frmDokumenentenmangement");

const QStringList Spaltenkoepfe{QStringLiteral("ID"), QStringLiteral("Key"), QStringLiteral("Key-ID"),
    QStringLiteral("Datei"), QStringLiteral("Pfad"), QStringLiteral("Version"), QStringLiteral("Type"),
    QStringLiteral("Größe (Byte)"), QStringLiteral("Bemerkungen"), QStringLiteral("Datum Anlage"),
    QStringLiteral("Anwender")};
// Position of Bemerkungen in Spaltenkoepfe, counting from 0; it must move together with that
// heading.
constexpr int SpalteBemerkungen = 8;

// With German grouping, 1234567 shows as "1.234.567", while 0 leaves the cell empty.
QString groesseText(qint64 groesse)
{
    // "#,###": digit groups, nothing for 0.
    return groesse == 0 ? QString() : QLocale(QLocale::German, QLocale::Germany).toString(groesse);
}

QPushButton* knopf(const QString& name, const QString& text, QWidget* eltern)
{
    auto* k = new QPushButton(text, eltern);
    k->setObjectName(name);
    return k;
}

QLabel* beschriftung(const QString& text, QWidget* feld, QWidget* eltern)
{
    auto* l = new QLabel(text, eltern);
    l->setBuddy(feld);
    return l;
}

} // namespace

// Cancelling gives nothing, while confirming an empty field gives an empty text, so callers can
// tell the two apart.
std::optional<QString> TextEingeben(
    QWidget* fenster, const QString& aufforderung, const QString& titel, const QString& vorgabe)
{
    bool ok = false;
    const QString text = QInputDialog::getText(fenster, titel, aufforderung, QLineEdit::Normal, vorgabe, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

frmDokumentenmanagement::frmDokumentenmanagement(
    DokumentUmgebung umgebung, core::Ordnerwahl ordnerwahl, Texteingabe texteingabe, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(std::move(umgebung))
    , m_ordnerwahl(std::move(ordnerwahl))
    , m_texteingabe(std::move(texteingabe))
{
    setObjectName(QStringLiteral("frmDokumentenmanagement"));
    setWindowTitle(Titel);

    auto* auswahl = new QGroupBox(QStringLiteral("Auswahl"), this);
    m_dateien = new QRadioButton(QStringLiteral("Dateien"), auswahl);
    m_dateien->setObjectName(QStringLiteral("optAuswahl(0)"));
    // Files are the starting choice, matching the "Datei" label and the file mode set below.
    m_dateien->setChecked(true);
    m_ordner = new QRadioButton(QStringLiteral("Ordner"), auswahl);
    m_ordner->setObjectName(QStringLiteral("optAuswahl(1)"));
    auto* auswahlZeile = new QVBoxLayout(auswahl);
    auswahlZeile->addWidget(m_dateien);
    auswahlZeile->addWidget(m_ordner);

    m_daten = new core::Textfeld(this, core::Textfeld::Art::Datei);
    m_daten->setObjectName(QStringLiteral("txtDaten"));
    m_daten->setToolTip(QStringLiteral("Wählen Sie eine Datei/Order aus"));
    m_lblFile = beschriftung(QStringLiteral("Datei"), m_daten, this);
    m_lblFile->setObjectName(QStringLiteral("lblFile"));

    m_key = new core::Auswahlfeld(this);
    m_key->setObjectName(QStringLiteral("cmbKey"));
    m_keyId = new QLineEdit(this);
    m_keyId->setObjectName(QStringLiteral("txtKeyID"));
    m_keyId->setToolTip(
        QStringLiteral("Bitte die Key-ID verwenden, um die Zuordnung zum Mitglied, Tier oder Personal herzustellen"));
    m_keyId->setMaxLength(100);
    m_bemerkungen = new QLineEdit(this);
    m_bemerkungen->setObjectName(QStringLiteral("txtBemerkungen"));
    m_bemerkungen->setMaxLength(BemerkungenLaenge);

    m_import = knopf(QStringLiteral("cmdImport"), QStringLiteral("&Import"), this);
    m_extrahieren = knopf(QStringLiteral("cmdExtrahieren"), QStringLiteral("&Extrahieren"), this);
    m_loeschen = knopf(QStringLiteral("cmdLoeschen"), QStringLiteral("&Löschen"), this);

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvTable"));
    m_liste->setRootIsDecorated(false);
    m_liste->setAllColumnsShowFocus(true);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_liste->setHeaderLabels(Spaltenkoepfe);
    m_liste->header()->setSectionsClickable(true);
    // One width per heading, eleven now; the loop indexes this array by the heading count, so both
    // lists must grow together.
    const int breiten[] = {50, 110, 80, 170, 200, 80, 110, 90, 170, 130, 90};
    for (int i = 0; i < Spaltenkoepfe.size(); ++i)
        m_liste->setColumnWidth(i, breiten[i]);
    m_alle = new QCheckBox(QStringLiteral("Alle auswählen"), this);
    m_alle->setObjectName(QStringLiteral("chkAlle"));

    auto* felder = new QGridLayout;
    felder->addWidget(m_lblFile, 0, 0);
    felder->addWidget(m_daten, 0, 1, 1, 3);
    felder->addWidget(beschriftung(QStringLiteral("Dokumententyp"), m_key, this), 1, 0);
    felder->addWidget(m_key, 1, 1);
    felder->addWidget(beschriftung(QStringLiteral("Key-ID"), m_keyId, this), 1, 2);
    felder->addWidget(m_keyId, 1, 3);
    felder->addWidget(beschriftung(QStringLiteral("Bemerkungen"), m_bemerkungen, this), 2, 0);
    felder->addWidget(m_bemerkungen, 2, 1, 1, 3);
    felder->setColumnStretch(1, 1);
    felder->setColumnStretch(3, 1);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(auswahl);
    kopf->addLayout(felder, 1);
    auto* importSpalte = new QVBoxLayout;
    importSpalte->addStretch();
    importSpalte->addWidget(m_import);
    kopf->addLayout(importSpalte);

    auto* fuss = new QHBoxLayout;
    fuss->addWidget(m_alle);
    fuss->addStretch();
    fuss->addWidget(m_extrahieren);
    fuss->addWidget(m_loeschen);

    auto* aussen = new QVBoxLayout(this);
    aussen->addLayout(kopf);
    aussen->addWidget(m_liste, 1);
    aussen->addLayout(fuss);

    // Tab order follows the layout, from the choice of files or folder down to the buttons below
    // the list.
    setTabOrder(m_dateien, m_ordner);
    setTabOrder(m_ordner, m_daten);
    setTabOrder(m_daten, m_key);
    setTabOrder(m_key, m_keyId);
    setTabOrder(m_keyId, m_bemerkungen);
    setTabOrder(m_bemerkungen, m_import);
    setTabOrder(m_import, m_liste);
    setTabOrder(m_liste, m_alle);
    setTabOrder(m_alle, m_extrahieren);
    setTabOrder(m_extrahieren, m_loeschen);
    // A fixed-size window, as the office knows it.
    setFixedSize(core::TwipsZuPixel(15000), core::TwipsZuPixel(8400));

    // Only the Dateien button is connected: switching between the two buttons toggles it either
    // way, and auswahlGeaendert reads its state rather than the signal's value.
    connect(m_dateien, &QRadioButton::toggled, this, &frmDokumentenmanagement::auswahlGeaendert);
    connect(m_import, &QPushButton::clicked, this, &frmDokumentenmanagement::importieren);
    connect(m_extrahieren, &QPushButton::clicked, this, &frmDokumentenmanagement::extrahieren);
    connect(m_loeschen, &QPushButton::clicked, this, &frmDokumentenmanagement::loeschen);
    connect(m_alle, &QCheckBox::toggled, this, &frmDokumentenmanagement::alleAuswaehlen);
    connect(m_liste->header(), &QHeaderView::sectionClicked, this, &frmDokumentenmanagement::spalteGeklickt);
    // The double-click passes the item's display position; bemerkungBearbeiten maps it to the
    // document through the stored index.
    connect(m_liste, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem* item) { bemerkungBearbeiten(m_liste->indexOfTopLevelItem(item)); });

    core::FormularEinrichten(this);
}

frmDokumentenmanagement::~frmDokumentenmanagement() = default;

// Must be called to fill the window; the constructor leaves the type choice and the list empty.
void frmDokumentenmanagement::Aufruf()
{
    DokumenteTypenAnzeigen();
    DatenAnzeigen();
}

void frmDokumentenmanagement::DokumenteTypenAnzeigen()
{
    core::Auswahlliste liste;
    liste.spalten = {{QStringLiteral("ID"), 200}, {QStringLiteral("Bezeichnung"), 1500}};
    liste.gebundeneSpalte = 1;
    liste.anzeigeSpalte = 2;
    liste.autoVervollstaendigen = true;
    // A failure is logged rather than shown, and the choice is still filled, without types.
    try {
        for (const Dokumententyp& t : DokumenteTypenLesen(m_umgebung))
            liste.zeilen << QString::number(t.DokumententypID) + u'\t' + t.Dokumententyp;
    } catch (const std::exception& e) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, e, QStringLiteral("Fehler beim Lesen der Dokumententypen"),
            QStringLiteral("DokumenteTypenAnzeigen"), m_umgebung.anwender);
    }
    m_key->anzeigen(liste);
}

void frmDokumentenmanagement::DatenAnzeigen()
{
    m_liste->clear();
    m_dokumente.clear();
    // Signals are blocked so that clearing the select-all box does not run alleAuswaehlen.
    m_alle->blockSignals(true);
    m_alle->setChecked(false);
    m_alle->blockSignals(false);
    try {
        // On failure the assignment never happens, so m_dokumente stays empty and the list shows
        // nothing.
        m_dokumente = DokumenteLesen(m_umgebung);
    } catch (const std::exception& e) {
        // Failures are logged with the user name, not shown.
        core::FehlschlagProtokollieren(m_umgebung.quelle, e, ListeFehler, ListeFunktion, m_umgebung.anwender);
    }
    // Löschen and Extrahieren are passed together with whether there is nothing to act on.
    core::SteuerelementeSperren(m_dokumente.empty(), {m_loeschen, m_extrahieren});
    for (size_t i = 0; i < m_dokumente.size(); ++i) {
        const Dokumentzeile& d = m_dokumente[i];
        auto* item = new QTreeWidgetItem(QStringList{QString::number(d.ID), d.Key, d.keyID, d.FileName, d.FilePath,
            d.FileVersion, d.FileType, groesseText(d.FileSize), d.Bemerkungen,
            d.DatumAnlage.isValid() ? d.DatumAnlage.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString(),
            d.Anwender});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // The index into m_dokumente travels with the item, so the item still finds its row after
        // the list is sorted.
        item->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
        // Column 7 is the size, aligned right so that digit groups line up.
        item->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
        m_liste->addTopLevelItem(item);
    }
    // A column the user sorted by stays in force: sorting twice toggles back to its order.
    if (m_sortierspalte >= 0) {
        // Sorting is only reapplied after a header click has set m_sortierspalte to 0 or more.
        core::ListeSortieren(m_liste, m_sortierspalte);
        core::ListeSortieren(m_liste, m_sortierspalte);
    }
}

void frmDokumentenmanagement::auswahlGeaendert()
{
    const bool datei = m_dateien->isChecked();
    m_lblFile->setText(datei ? QStringLiteral("Datei") : QStringLiteral("Ordner"));
    // The label and the field's browsing mode always switch together with the choice.
    m_daten->artSetzen(datei ? core::Textfeld::Art::Datei : core::Textfeld::Art::Ordner);
}

void frmDokumentenmanagement::melden(const QString& text)
{
    // Shows plain information with only an OK button and no icon.
    core::Meldung::zeigen(this, text, QMessageBox::NoIcon, QMessageBox::Ok);
}

void frmDokumentenmanagement::importieren()
{
    // A true result from the mandatory-field check stops the import; type and file or folder are
    // the checked fields.
    if (core::PflichtfelderPruefen({m_key, m_daten}))
        return;
    const Dokumentangaben angaben{m_key->currentText(), m_keyId->text(), m_bemerkungen->text()};
    {
        // The inner block ends sanduhr's life once the import is done, before the list is reread.
        core::Sanduhr sanduhr;
        if (m_dateien->isChecked()) {
            try {
                // A single file's failure becomes a message; a folder import reports through the
                // callback and is not wrapped in try.
                AddBinFile(m_umgebung, m_daten->text(), angaben);
            } catch (const std::exception& e) {
                melden(core::FehlerText(e));
            }
        } else {
            QString ordner = m_daten->text();
            // Trailing slashes are dropped, so "/srv/docs//" becomes "/srv/docs", while the size
            // check keeps a lone "/".
            while (ordner.size() > 1 && ordner.endsWith(u'/'))
                ordner.chop(1);
            // Each message from the folder import is shown as its own dialog through melden.
            AddAllFiles(m_umgebung, ordner, angaben, [this](const QString& text) { melden(text); });
        }
    }
    // The list is reread whether or not the import worked.
    DatenAnzeigen();
}

// Collects the checked documents in the list's current order, looking each up by its stored index.
std::vector<Dokumentzeile> frmDokumentenmanagement::angehakt() const
{
    std::vector<Dokumentzeile> r;
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_liste->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            r.push_back(m_dokumente.at(item->data(0, Qt::UserRole).toULongLong()));
    }
    return r;
}

void frmDokumentenmanagement::extrahieren()
{
    const QString ordner = m_ordnerwahl(this, QStringLiteral("Ordner wählen"));
    // An empty answer ends the action without extracting anything.
    if (ordner.isEmpty())
        return;
    std::vector<Extraktion> geschrieben;
    {
        core::Sanduhr sanduhr;
        // Only the checked documents are extracted; messages go through melden, and the result
        // lists those that were written.
        geschrieben
            = DokumenteExtrahieren(m_umgebung, angehakt(), ordner, [this](const QString& text) { melden(text); });
    }
    // Only documents whose file was written and read back identical may leave the database.
    if (geschrieben.empty()
        || !core::Meldung::frage(this, QStringLiteral("Extrahierte Dateien aus der Datenbank entfernen?")))
        return;
    // Deleting stops at the first failure, which is shown; documents after it stay stored, and the
    // list is reread anyway.
    for (const Extraktion& e : geschrieben) {
        try {
            DokumentLoeschen(m_umgebung, e.ID);
        } catch (const std::exception& f) {
            core::Meldung::fehler(this, core::FehlerText(f));
            break;
        }
    }
    DatenAnzeigen();
}

void frmDokumentenmanagement::loeschen()
{
    // The question is asked even when nothing is checked; then the loop has nothing to delete.
    if (!core::Meldung::frage(this, QStringLiteral("Ausgewählte Dateien aus der Datenbank löschen?")))
        return;
    for (const Dokumentzeile& d : angehakt()) {
        try {
            DokumentLoeschen(m_umgebung, d.ID);
        } catch (const std::exception& e) {
            core::Meldung::fehler(this, core::FehlerText(e));
            break;
        }
    }
    DatenAnzeigen();
}

void frmDokumentenmanagement::bemerkungBearbeiten(int zeile)
{
    // A position outside the list gives a null item, and nothing happens.
    const QTreeWidgetItem* item = m_liste->topLevelItem(zeile);
    if (!item)
        return;
    // The document is found through the stored index, not the position, since the list may be
    // sorted.
    const Dokumentzeile& d = m_dokumente.at(item->data(0, Qt::UserRole).toULongLong());
    const std::optional<QString> text
        = m_texteingabe(this, QStringLiteral("Bemerkungen zur ausgewählten Datei eintragen"),
            QStringLiteral("Bemerkungen editieren"), item->text(SpalteBemerkungen));
    // Cancelling keeps the remark as it is.
    if (!text)
        return;
    try {
        // A failure to save becomes a message; the list is reread either way.
        BemerkungSetzen(m_umgebung, d.ID, *text);
    } catch (const std::exception& e) {
        melden(core::FehlerText(e));
    }
    DatenAnzeigen();
}

void frmDokumentenmanagement::alleAuswaehlen(bool an)
{
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_liste->topLevelItem(i);
        // Checking and selection change together, so every row ends up either both checked and
        // selected or neither.
        item->setCheckState(0, an ? Qt::Checked : Qt::Unchecked);
        item->setSelected(an);
    }
}

void frmDokumentenmanagement::spalteGeklickt(int spalte)
{
    // The column is remembered so that DatenAnzeigen can sort the fresh list by it again.
    m_sortierspalte = spalte;
    core::ListeSortieren(m_liste, spalte);
}

} // namespace korvella::scheduling
