/*
 * Lists the returned debits with their dunning level in a checkable tree and runs the function
 * chosen in the bottom bar. MahnungenAnzeigen reads the rows through MahnungenLesen and stores
 * each row's member, association, DTA index and level under RolleZeile in column 0. zeileAus turns
 * that stored list back into a MahnZeile, so printing and editing work from these keys and not
 * from the shown texts. ausfuehren dispatches on the function box's text: printing takes the
 * ticked rows, editing takes the current row, and the overall list goes to the report preview.
 * Aufruf has to run first, because it fills the function box and the list.
 */
#include "frmMahnungUebersicht.h"

#include "members/Mahnliste.h"

#include "core/Logbuch.h"
#include "core/ui/Fensteroeffner.h"
#include "core/ui/Formular.h"
#include "core/ui/Funktionsleiste.h"
#include "core/ui/ListeSortieren.h"
#include "core/ui/Meldung.h"
#include "core/ui/Statusleiste.h"
#include "core/ui/Warten.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <vector>

namespace korvella::members {
namespace {

// Aufruf fills the function box with these constants and ausfuehren compares the box's text
// against the same ones, so each entry and its branch stay in step through them.
const QString FktDrucken = QStringLiteral("Drucken ...");
const QString FktBearbeiten = QStringLiteral("Bearbeiten ...");
const QString FktGesamtliste = QStringLiteral("Gesamtliste drucken");
// Column 0 keeps a row's keys under this role; MahnungenAnzeigen writes it and zeileAus reads it
// back.
constexpr int RolleZeile = Qt::UserRole;

} // namespace

frmMahnungUebersicht::frmMahnungUebersicht(MahnungUmgebung umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_u(std::move(umgebung))
{
    setObjectName(QStringLiteral("frmMahnungUebersicht"));
    setWindowTitle(QStringLiteral("Mahnungsübersicht"));

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvMahnung"));
    m_liste->setRootIsDecorated(false);
    m_liste->setUniformRowHeights(true);
    m_liste->setAllColumnsShowFocus(true);
    m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_liste->setHeaderLabels({QStringLiteral("Mitglieder-ID"), QStringLiteral("FirmenID"), QStringLiteral("Anrede"),
        QStringLiteral("Name"), QStringLiteral("Ort"), QStringLiteral("Telefon"), QStringLiteral("Mobil"),
        QStringLiteral("Betrag"), QStringLiteral("Stufe"), QStringLiteral("DTA"), QStringLiteral("Auftragsdatum")});
    m_liste->header()->setSectionResizeMode(QHeaderView::Interactive);
    // One width per header label, in header order; the loop runs up to columnCount, so this array
    // needs at least as many entries as there are labels (eleven now).
    const int breiten[] = {115, 70, 60, 180, 120, 110, 110, 85, 65, 50, 100};
    for (int i = 0; i < m_liste->columnCount(); ++i)
        m_liste->setColumnWidth(i, breiten[i]);
    core::ListeSortierbarMachen(m_liste);

    auto* unten = new QHBoxLayout;
    // FunktionszeileErstellen puts the function box and the run button into `unten`; the progress
    // bar is appended after them on the same row.
    const core::Funktionsleiste leiste = core::FunktionszeileErstellen(this, unten);
    m_funktion = leiste.funktion;
    m_ausfuehren = leiste.ausfuehren;
    m_fortschritt = new QProgressBar(this);
    m_fortschritt->setObjectName(QStringLiteral("pbFortschritt"));
    m_fortschritt->setToolTip(QStringLiteral("Fortschritt der Mahnungen"));
    // Stays hidden until a print run; mahnungenDrucken shows it for the run and hides it again
    // afterwards.
    m_fortschritt->setVisible(false);
    m_fortschritt->setFixedWidth(360);
    unten->addWidget(m_fortschritt);

    auto* spalte = new QVBoxLayout(this);
    spalte->addWidget(m_liste, 1);
    spalte->addLayout(unten);
    setFixedSize(1100, 560);

    setTabOrder(m_liste, m_funktion);
    setTabOrder(m_funktion, m_ausfuehren);
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmMahnungUebersicht::ausfuehren);
}

void frmMahnungUebersicht::Aufruf()
{
    core::FormularEinrichten(this);
    core::FunktionenSetzen(m_funktion, {core::BitteWaehlen, FktDrucken, FktBearbeiten, FktGesamtliste});
    core::StatusTextSetzen(QStringLiteral("Tierübersicht geladen..."));
    MahnungenAnzeigen();
    show();
}

void frmMahnungUebersicht::MahnungenAnzeigen()
{
    core::Sanduhr sanduhr;
    // The list is cleared before reading, and the rows are added only after all of them were
    // built, so a failed read leaves an empty list and not the previous rows.
    m_liste->clear();
    try {
        const std::vector<MahnZeile> zeilen = MahnungenLesen(m_u.quelle);
        QList<QTreeWidgetItem*> eintraege;
        eintraege.reserve(static_cast<qsizetype>(zeilen.size()));
        for (size_t i = 0; i < zeilen.size(); ++i) {
            auto* e = new QTreeWidgetItem(MahnTexte(zeilen[i]));
            // Every row gets an unchecked box in column 0; mahnungenDrucken prints only the rows
            // whose box is ticked.
            e->setFlags(e->flags() | Qt::ItemIsUserCheckable);
            e->setCheckState(0, Qt::Unchecked);
            // Column 7 is "Betrag", so amounts line up on the right.
            e->setTextAlignment(7, Qt::AlignRight | Qt::AlignVCenter);
            const MahnZeile& z = zeilen[i];
            // Keys in the order mitgliederID, firmenID, dtaIndex, stufe; zeileAus reads them back
            // by the positions 0 to 3.
            e->setData(0, RolleZeile, QVariantList{z.mitgliederID, z.firmenID, z.dtaIndex, z.stufe});
            eintraege << e;
        }
        m_liste->addTopLevelItems(eintraege);
    } catch (const std::exception& f) {
        // The failure is only logged, with the signed-in user; no message box appears and the list
        // stays empty.
        core::FehlschlagProtokollieren(m_u.quelle, f, QStringLiteral("Fehler beim Anzeigen der Mahnungen"),
            QStringLiteral("MahnungenAnzeigen"), m_u.anwender);
    }
}

void frmMahnungUebersicht::ausfuehren()
{
    // The "Bitte wählen" entry matches no branch, so running it does nothing.
    const QString funktion = m_funktion->currentText();
    if (funktion == FktDrucken) {
        mahnungenDrucken();
    } else if (funktion == FktBearbeiten) {
        bearbeiten();
    } else if (funktion == FktGesamtliste && m_u.berichte) {
        output::BerichtParameter p;
        p.bericht = QStringLiteral("rptMahnungUebersicht");
        p.firma = 1;
        p.personal = 1;
        output::BerichtVorschauDrucken(m_u.berichte(this), p);
    }
}

namespace {

MahnZeile zeileAus(const QTreeWidgetItem* e)
{
    // QList::value gives an empty QVariant for a missing position, so a row without stored keys
    // yields zeros and an empty level.
    const QVariantList w = e->data(0, RolleZeile).toList();
    MahnZeile z;
    z.mitgliederID = w.value(0).toLongLong();
    z.firmenID = w.value(1).toLongLong();
    z.dtaIndex = w.value(2).toLongLong();
    z.stufe = w.value(3).toString();
    return z;
}

} // namespace

void frmMahnungUebersicht::mahnungenDrucken()
{
    // Every ticked row in the order the list shows now, the last one selected as the letters go out.
    QList<MahnZeile> zeilen;
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem* e = m_liste->topLevelItem(i);
        if (e->checkState(0) != Qt::Checked)
            continue;
        m_liste->setCurrentItem(e);
        zeilen << zeileAus(e);
    }
    // With nothing ticked or no letter setup the method returns without any message.
    if (zeilen.isEmpty() || !m_u.briefe)
        return;
    QList<qint64> ohneStufe;
    // Mahnauftraege leaves out the members without a dunning level and collects their numbers in
    // ohneStufe for the note below.
    const QList<output::Briefauftrag> auftraege = Mahnauftraege(zeilen, &ohneStufe);
    if (!ohneStufe.isEmpty()) {
        QStringList nummern;
        for (qint64 n : ohneStufe)
            nummern << QString::number(n);
        core::Meldung::information(this,
            QStringLiteral("Für folgende Mitglieder ist keine Mahnstufe hinterlegt, es wird keine Mahnung "
                           "gedruckt:\r\n")
                + nummern.join(QStringLiteral(", ")));
    }
    // If every ticked row lacked a level, no job remains and the window is never disabled.
    if (auftraege.isEmpty())
        return;
    // The letters go to the office program in one call; the window waits for it and shows how far
    // it got.
    const QPointer<frmMahnungUebersicht> selbst(this);
    // Disabled so that no second run or other function can start while the letters are being
    // printed.
    setEnabled(false);
    // Starts at two steps per job, e.g. 3 jobs give 0 to 6; the callback then replaces the range
    // with the total BriefeDrucken reports.
    m_fortschritt->setRange(0, 2 * static_cast<int>(auftraege.size()));
    m_fortschritt->setValue(0);
    m_fortschritt->setVisible(true);
    const output::Briefstapel stapel
        = output::BriefeDrucken(m_u.briefe(this), auftraege, [selbst](int fertig, int gesamt) {
              if (!selbst)
                  return;
              selbst->m_fortschritt->setRange(0, gesamt);
              selbst->m_fortschritt->setValue(fertig);
          });
    // The window may have been closed while the office program worked.
    if (!selbst)
        return;
    m_fortschritt->setVisible(false);
    setEnabled(true);
    // The status line only reports a run without error, with the count BriefeDrucken returns in
    // gedruckt.
    if (!stapel.fehler)
        core::StatusTextSetzen(QStringLiteral("%1 Mahnung(en) gedruckt").arg(stapel.gedruckt));
}

void frmMahnungUebersicht::bearbeiten()
{
    // Editing uses the current row, not the ticked ones; with no current row nothing happens.
    const QTreeWidgetItem* e = m_liste->currentItem();
    if (!e)
        return;
    const MahnZeile z = zeileAus(e);
    QString fenster;
    try {
        // EinzelsatzFenster picks the window for the row's DTA index; a failure is logged and also
        // shown to the user.
        fenster = EinzelsatzFenster(m_u.quelle, z.dtaIndex);
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_u.quelle, f, QStringLiteral("Fehler beim Öffnen des Einzeldatensatzes"),
            QStringLiteral("Bearbeiten"), m_u.anwender);
        core::FehlerMelden(this, f);
        return;
    }
    // Without an opener the user only gets a warning that names the window.
    if (!m_u.oeffner) {
        core::Meldung::warnung(this, core::FensterUnbekanntMeldung(fenster));
        return;
    }
    // The window opens in mode "Bearbeiten" with the DTA index and the member ID as its arguments.
    m_u.oeffner->oeffnen(fenster, {QStringLiteral("Bearbeiten"), {z.dtaIndex, z.mitgliederID}, {}});
}

} // namespace korvella::members
