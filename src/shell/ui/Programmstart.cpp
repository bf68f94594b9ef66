#include "Programmstart.h"

#include "frmLogin.h"
#include "frmMDI.h"

#include "admin/Datenbestand.h"
#include "core/ui/Meldung.h"
#include "shell/Kennwortspeicher.h"
#include "shell/Verbindungspruefung.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>

namespace korvella::shell {
namespace {

// Off unless asked for (QT_LOGGING_RULES="korvella.start.info=true"): lets a check of an
// installed program see from outside that the start got as far as the sign-in window.
Q_LOGGING_CATEGORY(lcStart, "korvella.start", QtWarningMsg)

} // namespace

void StartschrittMelden(const char* schritt)
{
    static QElapsedTimer uhr;
    if (!uhr.isValid())
        uhr.start();
    qCInfo(lcStart, "Startschritt nach %lld ms: %s", static_cast<long long>(uhr.elapsed()), schritt);
}

Programmstart::Programmstart(const core::Programmordner& ordner, Optionen optionen)
    : m_umgebung(std::make_unique<Programmumgebung>(ordner))
    , m_optionen(std::move(optionen))
{
    if (!m_optionen.verknuepfungOeffnen)
        m_optionen.verknuepfungOeffnen = DatenverknuepfungOeffnen;
}

Programmstart::~Programmstart() = default;

void DatenverknuepfungOeffnen(frmMDI& hauptfenster, bool beimStart)
{
    hauptfenster.oeffnen(QStringLiteral("frmDatenverknuepfung"), {beimStart ? QStringLiteral("Start") : QString()});
}

namespace {

// A database file of another installation, linked in the linking window: the program folder's
// own file is then not used.
bool verknuepfteDatei(const Programmumgebung& u)
{
    return QDir::cleanPath(QFileInfo(u.quelle.pfad).absoluteFilePath())
        != QDir::cleanPath(QFileInfo(u.ordner.datenbankPfad()).absoluteFilePath());
}

} // namespace

bool Programmstart::ersterStart()
{
    const core::Programmordner ordner = m_umgebung->ordner;
    if (QFileInfo::exists(ordner.wurzel()))
        return true;
    // Nothing was ever set up for this account (a program installed from a package): the set-up
    // an installer would do is offered here, an empty data root with the user "Administrator".
    if (!core::Meldung::frage(nullptr, ErsterStartFrage(ordner)))
        return true; // the check below then names the missing database
    try {
        admin::DatenbestandAnlegen(ordner, {});
    } catch (const std::exception& f) {
        core::Meldung::fehler(nullptr,
            QStringLiteral("Der Datenbestand konnte nicht angelegt werden:\r\n") + QString::fromUtf8(f.what()));
        return false;
    }
    // The new korvella.ini names the new database and its password.
    m_umgebung = std::make_unique<Programmumgebung>(ordner);
    return true;
}

QString ErsterStartFrage(const core::Programmordner& ordner)
{
    return QStringLiteral("Für Ihr Benutzerkonto gibt es noch keinen Korvella-Datenbestand.\r\n"
                          "Soll im Ordner %1 ein neuer, leerer Datenbestand angelegt werden?\r\n\r\n"
                          "Melden Sie sich danach als „Administrator“ ohne Kennwort an und vergeben Sie "
                          "unter „Anwender“ gleich ein Kennwort.")
        .arg(QDir::toNativeSeparators(ordner.wurzel()));
}

Programmstart::Ergebnis Programmstart::starten()
{
    if (!ersterStart()) {
        m_beendenCode = 1;
        return Ergebnis::Beendet;
    }
    Programmumgebung& u = *m_umgebung;
    const QString rechte = u.ordner.rechteSichern();
    if (!rechte.isEmpty())
        core::Meldung::information(nullptr, rechte);
    if (u.quelle.art == data::Datenquelle::Art::Eingebettet) {
        const QString datei = DatenbankDateiFinden(u.quelle.pfad);
        // A linked file that has gone (share not mounted, file moved) is a broken connection, to be
        // mended in the linking window: the connection check below says so.
        if (datei.isEmpty() && !verknuepfteDatei(u)) {
            core::Meldung::fehler(nullptr, DatenbankFehltMeldung(u.ordner));
            m_beendenCode = 1;
            return Ergebnis::Beendet;
        }
        if (!datei.isEmpty())
            u.quelle.pfad = datei;
    }

    // The secret store answers over D-Bus while the splash and the main window are built.
    Schluesselbund schluesselbund;
    Kennwortspeicher& speicher = m_optionen.kennwortspeicher ? *m_optionen.kennwortspeicher : schluesselbund;
    speicher.vorbereiten();

    // The database's key derivation takes about as long as the splash; it runs beside it.
    VerbindungVorbereiten verbindung(u.quelle);

    StartschrittMelden("Hauptfenster anlegen");
    m_hauptfenster = std::make_unique<frmMDI>(u);
    m_hauptfenster->laden(m_optionen.mitSplash);
    m_hauptfenster->show();
    m_hauptfenster->HintergrundZeigen();
    StartschrittMelden("Hauptfenster gezeigt");

    verbindung.abwarten();
    if (QString ursache; !VerbindungPruefen(u.quelle, ursache)) {
        core::Meldung::information(m_hauptfenster.get(), VerbindungFehltMeldungMit(ursache));
        m_optionen.verknuepfungOeffnen(*m_hauptfenster, true);
        return Ergebnis::NurVerknuepfen;
    }

    {
        StartschrittMelden("Verbindung geprüft");
        frmLogin anmeldung(u, speicher, m_hauptfenster.get());
        StartschrittMelden("Anmeldefenster geladen");
        // Runs once the dialog's own event loop is up, that is once the dialog is shown.
        QTimer::singleShot(0, &anmeldung, [&anmeldung] {
            if (!anmeldung.isVisible())
                return;
            StartschrittMelden("Anmeldefenster gezeigt");
            qCInfo(lcStart, "Anmeldefenster offen: %s", qUtf8Printable(anmeldung.windowTitle()));
        });
        anmeldung.exec();
    }
    if (u.anmeldung.Angemeldet)
        return Ergebnis::Laeuft;
    core::Meldung::information(m_hauptfenster.get(), AnmeldungAbgebrochenMeldung);
    m_hauptfenster->close();
    return Ergebnis::Beendet;
}

} // namespace korvella::shell
