#include "frmKalender.h"

#include "core/Logbuch.h"
#include "core/NummernKreise.h"
#include "core/ui/Formular.h"
#include "core/ui/Meldung.h"
#include "core/ui/Navigation.h"
#include "core/ui/Pflichtfelder.h"
#include "core/ui/Statusleiste.h"
#include "data/DbFehler.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace korvella::scheduling {
namespace {

const QString BitteWaehlen = QStringLiteral("Bitte wählen ...");
const QString Hinzufuegen = QStringLiteral("Hinzufügen");
const QString Bearbeiten = QStringLiteral("Bearbeiten");
const QString Loeschen = QStringLiteral("Löschen");
const QString StammdatenPflegen = QStringLiteral("Bitte pflegen Sie Ihre Stammdaten!");
const QString WirklichLoeschen = QStringLiteral("Datensatz wirklich aus dem System entfernen?");
const QString ErfolgreichGeloescht = QStringLiteral("Datensatz erfolgreich gelöscht!");
const QString Zeitformat = QStringLiteral("dd.MM.yyyy HH:mm");

void fehlerZeigen(QWidget* fenster, const std::exception& f)
{
    core::Meldung::fehler(
        fenster, QStringLiteral("Fehler ist aufgetreten: \r\n") + core::FehlerText(f), QStringLiteral("FEHLER"));
}

QDateTimeEdit* zeitfeld(QWidget* eltern, const QString& name)
{
    auto* feld = new QDateTimeEdit(eltern);
    feld->setObjectName(name);
    feld->setDisplayFormat(Zeitformat);
    feld->setCalendarPopup(true);
    return feld;
}

} // namespace

frmKalender::frmKalender(const KalenderUmgebung& umgebung, QWidget* eltern)
    : QWidget(eltern)
    , m_umgebung(umgebung)
{
    setObjectName(QStringLiteral("frmKalender"));
    setWindowTitle(QStringLiteral("Outlook-Kalender"));
    m_seiten = new QTabWidget(this);
    m_seiten->setObjectName(QStringLiteral("tabKalender"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_seiten);

    // Page 1: the calendars.
    auto* kalender = new QWidget(m_seiten);
    m_id = new QLineEdit(kalender);
    m_id->setObjectName(QStringLiteral("txt(0)"));
    m_id->setReadOnly(true);
    m_id->setToolTip(QStringLiteral("Die ID, zur eindeutigen Indentifizierung wird vom Programm vergeben"));
    m_name = new QComboBox(kalender);
    m_name->setObjectName(QStringLiteral("txt(1)"));
    m_name->setEditable(true);
    m_name->setInsertPolicy(QComboBox::NoInsert);
    m_name->setMinimumWidth(260);
    m_name->setToolTip(QStringLiteral("Wählen Sie einen Standard-Kalender aus"));
    m_funktion = new QComboBox(kalender);
    m_funktion->setObjectName(QStringLiteral("cmbFunktion"));
    m_funktion->setToolTip(QStringLiteral("Bitte wählen Sie eine Funktion aus"));
    m_ausfuehren = new QPushButton(QStringLiteral("&Ausführen"), kalender);
    m_ausfuehren->setObjectName(QStringLiteral("cmdAusfuehren"));
    m_ausfuehren->setAutoDefault(false);
    auto* felder = new QGridLayout(kalender);
    felder->addWidget(new QLabel(QStringLiteral("Kalender-ID:"), kalender), 0, 0);
    felder->addWidget(m_id, 0, 1);
    felder->addWidget(new QLabel(QStringLiteral("Kalender"), kalender), 1, 0);
    felder->addWidget(m_name, 1, 1, 1, 2);
    auto* funktion = new QHBoxLayout;
    funktion->addWidget(m_funktion, 1);
    funktion->addWidget(m_ausfuehren);
    felder->addLayout(funktion, 2, 1, 1, 2);
    felder->addWidget(core::NavigationErstellen(kalender, [this](int r) { navigieren(r); }), 3, 1, 1, 2, Qt::AlignLeft);
    felder->setRowStretch(4, 1);
    felder->setColumnStretch(2, 1);
    m_seiten->addTab(kalender, QStringLiteral("Kalender"));

    // Page 2: the user's appointments.
    auto* termine = new QWidget(m_seiten);
    m_termine = new QTreeWidget(termine);
    m_termine->setObjectName(QStringLiteral("lvTermine"));
    m_termine->setRootIsDecorated(false);
    m_termine->setHeaderLabels({QStringLiteral("Beginn"), QStringLiteral("Ende"), QStringLiteral("Betreff"),
        QStringLiteral("Ort"), QStringLiteral("Erinnerung (Min.)")});
    m_termine->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_betreff = new QLineEdit(termine);
    m_betreff->setObjectName(QStringLiteral("txtBetreff"));
    m_betreff->setToolTip(QStringLiteral("Worum es bei dem Termin geht"));
    m_beginn = zeitfeld(termine, QStringLiteral("dtpBeginn"));
    m_beginn->setToolTip(QStringLiteral("Beginn des Termins"));
    m_ende = zeitfeld(termine, QStringLiteral("dtpEnde"));
    m_ende->setToolTip(QStringLiteral("Ende des Termins"));
    m_intervall = new QSpinBox(termine);
    m_intervall->setObjectName(QStringLiteral("txtIntervall"));
    m_intervall->setRange(0, 255);
    m_intervall->setSuffix(QStringLiteral(" Min."));
    m_intervall->setToolTip(QStringLiteral("Nach wie vielen Minuten die Erinnerung wiederkommt"));
    m_ort = new QLineEdit(termine);
    m_ort->setObjectName(QStringLiteral("txtOrt"));
    m_ort->setToolTip(QStringLiteral("Ort des Termins"));
    m_bemerkungen = new QPlainTextEdit(termine);
    m_bemerkungen->setObjectName(QStringLiteral("txtBemerkungen"));
    m_bemerkungen->setToolTip(QStringLiteral("Bemerkungen zum Termin"));
    m_bemerkungen->setMaximumHeight(70);
    auto* neu = new QPushButton(QStringLiteral("&Neu"), termine);
    neu->setObjectName(QStringLiteral("cmdTerminNeu"));
    auto* speichern = new QPushButton(QStringLiteral("&Speichern"), termine);
    speichern->setObjectName(QStringLiteral("cmdTerminSpeichern"));
    auto* entfernen = new QPushButton(QStringLiteral("&Löschen"), termine);
    entfernen->setObjectName(QStringLiteral("cmdTerminLoeschen"));
    for (QPushButton* k : {neu, speichern, entfernen})
        k->setAutoDefault(false);
    auto* editor = new QFormLayout;
    editor->addRow(QStringLiteral("Betreff:"), m_betreff);
    editor->addRow(QStringLiteral("Beginn:"), m_beginn);
    editor->addRow(QStringLiteral("Ende:"), m_ende);
    editor->addRow(QStringLiteral("Erinnerung alle:"), m_intervall);
    editor->addRow(QStringLiteral("Ort:"), m_ort);
    editor->addRow(QStringLiteral("Bemerkungen:"), m_bemerkungen);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch(1);
    knoepfe->addWidget(neu);
    knoepfe->addWidget(speichern);
    knoepfe->addWidget(entfernen);
    auto* termineLayout = new QVBoxLayout(termine);
    termineLayout->addWidget(m_termine, 1);
    termineLayout->addLayout(editor);
    termineLayout->addLayout(knoepfe);
    m_seiten->addTab(termine, QStringLiteral("Meine Termine"));

    connect(m_funktion, &QComboBox::activated, this, &frmKalender::funktionGewaehlt);
    connect(m_ausfuehren, &QPushButton::clicked, this, &frmKalender::ausfuehren);
    connect(m_termine, &QTreeWidget::itemSelectionChanged, this, &frmKalender::terminGewaehlt);
    connect(neu, &QPushButton::clicked, this, &frmKalender::terminNeu);
    connect(speichern, &QPushButton::clicked, this, &frmKalender::terminSpeichern);
    connect(entfernen, &QPushButton::clicked, this, &frmKalender::terminLoeschen);
    resize(620, 460);
    core::FormularEinrichten(this);
}

frmKalender::~frmKalender() = default;

void frmKalender::Aufruf()
{
    show();
    laden();
}

void frmKalender::laden()
{
    core::NavigationAnzeigen(this, true);
    m_funktion->clear();
    m_funktion->addItems({Hinzufuegen, BitteWaehlen, Bearbeiten, Loeschen});
    m_funktion->setCurrentIndex(1);
    try {
        m_verbindung = std::make_unique<data::Verbindung>(m_umgebung.quelle);
        m_kalender = data::Recordset::Tabelle(*m_verbindung, QStringLiteral("Kalender"),
            data::Recordset::Modus::Aenderbar, {}, {}, QStringLiteral("KalenderID"));
    } catch (const std::exception& f) {
        fehlerZeigen(this, f);
    }
    QStringList namen;
    if (!OutlookKalenderAnzeigen(m_umgebung.ordner, namen))
        core::Meldung::warnung(this, KeineKalenderMeldung);
    m_name->addItems(namen);
    if (m_kalender && m_kalender->RecordCount() > 0) {
        navigieren(core::NavErster);
    } else {
        m_name->setEditText(QString());
        core::Meldung::fehler(this, StammdatenPflegen);
    }
    termineLaden();
    core::StatusTextSetzen(QStringLiteral("Outlook-Kalender geladen..."));
}

void frmKalender::zeigen()
{
    m_id->setText(m_kalender->Feld(QStringLiteral("KalenderID")).alsText());
    m_name->setEditText(m_kalender->Feld(QStringLiteral("Kalender")).alsText());
}

void frmKalender::navigieren(int richtung)
{
    if (m_kalender && core::DatensatzNavigieren(this, richtung, *m_kalender))
        zeigen();
}

void frmKalender::funktionGewaehlt(int index)
{
    if (m_funktion->itemText(index) == Hinzufuegen) {
        m_id->clear();
        m_name->setEditText(QString());
    }
}

void frmKalender::ausfuehren()
{
    const QString funktion = m_funktion->currentText();
    if (funktion == Hinzufuegen)
        hinzufuegen();
    else if (funktion == Bearbeiten)
        bearbeiten();
    else if (funktion == Loeschen)
        loeschen();
}

void frmKalender::hinzufuegen()
{
    if (core::PflichtfelderPruefen({m_name}) || !m_kalender)
        return;
    try {
        const int id = core::NummerVergeben(m_umgebung.quelle, QStringLiteral("Kalender"));
        m_kalender->AddNew();
        m_kalender->SetzeFeld(QStringLiteral("KalenderID"), id);
        m_kalender->SetzeFeld(QStringLiteral("Kalender"), m_name->currentText());
        m_kalender->SetzeFeld(QStringLiteral("DatumAnlage"), QDateTime::currentDateTime());
        m_kalender->SetzeFeld(QStringLiteral("Anwender"), m_umgebung.anwender);
        m_kalender->Update();
        m_kalender->Requery();
        if (m_kalender->FindFirst(QStringLiteral("KalenderID = :id"), {{QStringLiteral("id"), id}}))
            zeigen();
        core::Meldung::information(this, QStringLiteral("Kalender erfolgreich angelegt!"));
        m_name->setEditText(QString());
    } catch (const std::exception& f) {
        m_kalender->CancelUpdate();
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Kalender konnte nicht angelegt werden"),
            QStringLiteral("frmKalender.Hinzufuegen"), m_umgebung.anwender);
    }
}

void frmKalender::bearbeiten()
{
    if (core::PflichtfelderPruefen({m_name}) || !m_kalender)
        return;
    try {
        m_kalender->Edit();
        m_kalender->SetzeFeld(QStringLiteral("Kalender"), m_name->currentText());
        m_kalender->SetzeFeld(QStringLiteral("DatumAenderung"), QDateTime::currentDateTime());
        m_kalender->SetzeFeld(QStringLiteral("Anwender"), m_umgebung.anwender);
        m_kalender->Update();
        core::Meldung::information(this, QStringLiteral("Daten erfolgreich geändert!"));
    } catch (const data::DbFehler& f) {
        m_kalender->CancelUpdate();
        if (f.nummer() == data::fehlernr::KeinAktuellerDatensatz)
            core::Meldung::fehler(this, StammdatenPflegen);
        else
            core::FehlschlagProtokollieren(m_umgebung.quelle, f,
                QStringLiteral("Kalender konnte nicht geändert werden"), QStringLiteral("frmKalender.Bearbeiten"),
                m_umgebung.anwender);
    }
}

void frmKalender::loeschen()
{
    if (!m_kalender || !core::Meldung::frage(this, WirklichLoeschen, true))
        return;
    try {
        const int position = m_kalender->AbsolutePosition();
        m_kalender->Delete();
        core::Meldung::information(this, ErfolgreichGeloescht);
        nachLoeschenPositionieren(position);
    } catch (const data::DbFehler& f) {
        if (f.nummer() == data::fehlernr::DatensatzReferenziert)
            core::Meldung::fehler(this,
                QStringLiteral("Der Datensatz kann nicht gelöscht werden, da dieser Kalender bereits verwendet wird!"));
        else if (f.nummer() == data::fehlernr::KeinAktuellerDatensatz)
            core::Meldung::fehler(this, StammdatenPflegen);
        else
            core::FehlschlagProtokollieren(m_umgebung.quelle, f,
                QStringLiteral("Kalender konnte nicht gelöscht werden"), QStringLiteral("frmKalender.Loeschen"),
                m_umgebung.anwender);
    }
}

void frmKalender::nachLoeschenPositionieren(int position)
{
    // Show the row that took the deleted one's place.
    m_kalender->Requery();
    if (m_kalender->RecordCount() == 0) {
        m_id->clear();
        m_name->setEditText(QString());
        return;
    }
    m_kalender->SetzePosition(qBound(0, position, m_kalender->RecordCount() - 1));
    zeigen();
}

void frmKalender::termineLaden(int auswahl)
{
    m_termine->clear();
    try {
        const QList<Termin> termine = TermineLesen(m_umgebung.quelle, m_umgebung.anwender);
        for (const Termin& t : termine) {
            auto* zeile = new QTreeWidgetItem(m_termine,
                {t.beginn.toString(Zeitformat), t.ende.toString(Zeitformat), t.betreff, t.ort,
                    QString::number(t.erinnerungsintervall)});
            zeile->setData(0, Qt::UserRole, t.terminID);
            zeile->setData(1, Qt::UserRole, t.bemerkungen);
            if (t.terminID == auswahl)
                m_termine->setCurrentItem(zeile);
        }
    } catch (const std::exception& f) {
        fehlerZeigen(this, f);
    }
    if (!m_termine->currentItem())
        terminNeu();
}

int frmKalender::gewaehlterTermin() const
{
    const QList<QTreeWidgetItem*> auswahl = m_termine->selectedItems();
    return auswahl.isEmpty() ? 0 : auswahl.front()->data(0, Qt::UserRole).toInt();
}

void frmKalender::terminGewaehlt()
{
    const QList<QTreeWidgetItem*> auswahl = m_termine->selectedItems();
    if (auswahl.isEmpty())
        return;
    const QTreeWidgetItem* z = auswahl.front();
    m_betreff->setText(z->text(2));
    m_beginn->setDateTime(QDateTime::fromString(z->text(0), Zeitformat));
    m_ende->setDateTime(QDateTime::fromString(z->text(1), Zeitformat));
    m_ort->setText(z->text(3));
    m_intervall->setValue(z->text(4).toInt());
    m_bemerkungen->setPlainText(z->data(1, Qt::UserRole).toString());
}

void frmKalender::terminNeu()
{
    m_termine->clearSelection();
    m_termine->setCurrentItem(nullptr);
    const QDateTime jetzt = QDateTime::currentDateTime();
    const QDateTime volleStunde(jetzt.date(), QTime(jetzt.time().hour(), 0));
    m_betreff->clear();
    m_beginn->setDateTime(volleStunde.addSecs(3600));
    m_ende->setDateTime(volleStunde.addSecs(5400));
    m_intervall->setValue(15);
    m_ort->clear();
    m_bemerkungen->clear();
}

Termin frmKalender::terminAusFeldern() const
{
    Termin t;
    t.terminID = gewaehlterTermin();
    t.betreff = m_betreff->text().trimmed();
    t.beginn = m_beginn->dateTime();
    t.ende = m_ende->dateTime();
    t.erinnerungsintervall = m_intervall->value();
    t.ort = m_ort->text().trimmed();
    t.bemerkungen = m_bemerkungen->toPlainText();
    return t;
}

void frmKalender::terminSpeichern()
{
    Termin t = terminAusFeldern();
    if (const QString grund = TerminPruefen(t); !grund.isEmpty()) {
        core::Meldung::warnung(this, grund);
        return;
    }
    try {
        const QDateTime jetzt = QDateTime::currentDateTime();
        if (t.terminID == 0) {
            t.terminID = TerminAnlegen(m_umgebung.quelle, m_umgebung.anwender, t, jetzt);
            core::Meldung::information(this, QStringLiteral("Daten erfolgreich angelegt!"));
        } else {
            TerminAendern(m_umgebung.quelle, m_umgebung.anwender, t, jetzt);
            core::Meldung::information(this, QStringLiteral("Daten erfolgreich geändert!"));
        }
        termineLaden(t.terminID);
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Termin konnte nicht gespeichert werden"),
            QStringLiteral("frmKalender.TerminSpeichern"), m_umgebung.anwender);
        fehlerZeigen(this, f);
    }
}

void frmKalender::terminLoeschen()
{
    const int id = gewaehlterTermin();
    if (id == 0) {
        core::Meldung::information(this, QStringLiteral("Bitte wählen Sie zuerst einen Termin aus!"));
        return;
    }
    if (!core::Meldung::frage(this, WirklichLoeschen, true))
        return;
    try {
        TerminLoeschen(m_umgebung.quelle, m_umgebung.anwender, id);
        core::Meldung::information(this, ErfolgreichGeloescht);
        termineLaden();
    } catch (const std::exception& f) {
        core::FehlschlagProtokollieren(m_umgebung.quelle, f, QStringLiteral("Termin konnte nicht gelöscht werden"),
            QStringLiteral("frmKalender.TerminLoeschen"), m_umgebung.anwender);
        fehlerZeigen(this, f);
    }
}

void frmKalender::closeEvent(QCloseEvent* ereignis)
{
    m_kalender.reset();
    m_verbindung.reset();
    core::StatusTextSetzen(QStringLiteral(" "));
    QWidget::closeEvent(ereignis);
}

} // namespace korvella::scheduling
