// init, query and tables: create a data root and look into its database.

#include "Argumente.h"

#include "admin/Datenbestand.h"
#include "data/DbFehler.h"
#include "data/NurLesend.h"
#include "data/Verbindung.h"
#include "demo/DemoDaten.h"
#include "platform/Handbuch.h"

#include <QFileInfo>
#include <QTextStream>

namespace korvella::cli {
namespace {

// Every command here turns the --datadir value into the program folder in the same way, so that
// init, query, execute and tables all use the same root.
core::Programmordner ordnerVon(const Argumente& a)
{
    return core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
}

// Opens the installation's database; a missing data root is the user's error, not a crash.
data::Verbindung oeffnen(const Argumente& a)
{
    // A data root counts as present when either the settings file or the database file exists;
    // only when both are missing does the command stop with a user error (one German line, exit
    // code 1) instead of failing inside the database layer.
    const core::Programmordner ordner = ordnerVon(a);
    if (!QFileInfo(ordner.iniPfad()).isFile() && !QFileInfo(ordner.datenbankPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keinen Datenbestand (zuerst korvella-admin init).")
                          .arg(ordner.wurzel()));
    // The connection takes its data source from the installation's settings, not from the database
    // path checked above.
    return data::Verbindung(core::Installationseinstellungen(ordner).datenquelle());
}

// Null and empty text both come out as an empty field, so they cannot be told apart in the output.
QString feldText(const data::Wert& w)
{
    QString t = w.istNull() ? QString() : w.alsText();
    // Keep one row per line and the separator unambiguous.
    if (t.contains(u';') || t.contains(u'\n') || t.contains(u'"'))
        t = u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

// Prints a stored query's result as it is read, one line per row: memory stays flat however
// many rows there are.
class ZeilenAusgabe : public data::ZeilenStrom {
public:
    // Only a reference to the stream is kept, so the stream must outlive this object.
    explicit ZeilenAusgabe(QTextStream& out)
        : m_out(out)
    {
    }
    // The header line joins the column names with semicolons; unlike the values, names are not
    // quoted.
    void spalten(const QStringList& namen) override { m_out << namen.join(u';') << '\n'; }
    void zeile(const std::vector<data::Wert>& werte) override
    {
        // Semicolons go only between fields, so a row of three values gives two separators and
        // none at the end.
        for (size_t i = 0; i < werte.size(); ++i) {
            if (i > 0)
                m_out << ';';
            m_out << feldText(werte[i]);
        }
        m_out << '\n';
    }

private:
    QTextStream& m_out;
};

// The stream is flushed when out is destroyed at the end of this function, after the last row.
void abfrageAusgeben(data::Verbindung& v, const QString& name, const data::Parameter& werte)
{
    QTextStream out(stdout);
    ZeilenAusgabe ausgabe(out);
    v.AbfrageZeilenweise(name, werte, ausgabe);
}

// Every option is checked before DatenbestandAnlegen runs, so a bad call leaves the folder
// untouched.
int init(const Argumente& a)
{
    admin::InitOptionen o;
    o.demo = a.hat(QStringLiteral("demo"));
    o.beispieldaten = demo::DemoDatenAnlegen;
    o.ueberschreiben = a.hat(QStringLiteral("force"));
    // A plain --kennwort is refused outright, even when --kennwort-datei is also given.
    if (a.hat(QStringLiteral("kennwort")))
        throw Abbruch(QStringLiteral("--kennwort stünde in der Prozessliste; bitte --kennwort-datei DATEI verwenden "
                                     "(- liest das Kennwort von der Standardeingabe)."));
    if (a.hat(QStringLiteral("kennwort-datei")))
        o.adminKennwort = KennwortLesen(a.wert(QStringLiteral("kennwort-datei")));
    o.blzDatei = a.wert(QStringLiteral("blz-datei"));
    // "abc" fails the parse and "-3" fails the range check; both stop the command, while "0" is
    // accepted.
    if (a.hat(QStringLiteral("mitglieder"))) {
        bool ok = false;
        o.mitglieder = a.wert(QStringLiteral("mitglieder")).toInt(&ok);
        if (!ok || o.mitglieder < 0)
            throw Abbruch(QStringLiteral("--mitglieder erwartet eine Anzahl (0 oder mehr)."));
    }
    const core::Programmordner ordner = ordnerVon(a);
    admin::DatenbestandAnlegen(ordner, o);
    QTextStream(stdout) << "Datenbestand angelegt: " << ordner.datenbankPfad() << Qt::endl;
    // The data set stands without the manual; the program offers to write it again later.
    try {
        QTextStream(stdout) << "Benutzerhandbuch: " << platform::HandbuchBereitstellen(ordner.hilfeOrdner())
                            << Qt::endl;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "Hinweis: " << QString::fromStdString(e.what()) << Qt::endl;
    }
    return 0;
}

// The first positional argument is the query name; every further one must be Name=Wert, and only
// the first '=' splits, so ":prmJahr=2024" gives the name prmJahr and the value 2024, and "a=b=c"
// gives the name a and the value "b=c".
data::Parameter abfrageParameter(const Argumente& a, const QString& aufruf)
{
    // With no arguments at all, the usage line itself is the error text.
    if (a.positionen.isEmpty())
        throw Abbruch(aufruf);
    data::Parameter werte;
    for (const QString& p : a.positionen.mid(1)) {
        const qsizetype gleich = p.indexOf(u'=');
        // A '=' at the start (gleich 0) or no '=' at all (gleich -1) is rejected.
        if (gleich <= 0)
            throw Abbruch(QStringLiteral("Parameter erwartet als Name=Wert: %1").arg(p));
        QString name = p.left(gleich);
        if (name.startsWith(u':'))
            name.remove(0, 1);
        werte.emplace_back(name, data::Wert::ausEingabe(p.mid(gleich + 1)));
    }
    return werte;
}

int execute(const Argumente& a)
{
    const data::Parameter werte
        = abfrageParameter(a, QStringLiteral("Aufruf: korvella-admin execute NAME [prmName=Wert …]"));
    // The parameters are parsed before the database is opened, so a malformed call never reaches
    // the data.
    data::Verbindung v = oeffnen(a);
    const qint64 n = v.AbfrageAusfuehren(a.positionen.first(), werte);
    QTextStream(stdout) << "Geänderte Datensätze: " << n << Qt::endl;
    return 0;
}

int query(const Argumente& a)
{
    const data::Parameter werte
        = abfrageParameter(a, QStringLiteral("Aufruf: korvella-admin query NAME [prmName=Wert …]"));
    data::Verbindung v = oeffnen(a);
    // Only reads: a stored action query fails on the engine instead of changing data (execute
    // is the command that writes).
    const data::NurLesend nurLesend(v);
    try {
        abfrageAusgeben(v, a.positionen.first(), werte);
    } catch (const data::DbFehler& f) {
        // Other database errors pass through unchanged.
        if (f.nummer() != data::fehlernr::NurLesen)
            throw;
        throw Abbruch(QStringLiteral("Die Abfrage %1 ändert Daten und wurde nicht ausgeführt; query liest nur "
                                     "(Daten ändern: korvella-admin execute %1).")
                          .arg(a.positionen.first()));
    }
    return 0;
}

int tables(const Argumente& a)
{
    data::Verbindung v = oeffnen(a);
    QTextStream out(stdout);
    out << "Tabelle;Datensätze\n";
    // Each table costs one extra COUNT query.
    for (const QString& t : v.Tabellen()) {
        // The name comes from the catalogue itself, so it is safe to place into the statement.
        const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM %1").arg(v.TabellenName(t)));
        // COUNT(*) yields exactly one row with one column, hence front().front().
        out << t << ';' << e.zeilen.front().front().alsText() << '\n';
    }
    return 0;
}

} // namespace

QList<Befehl> DatenbestandBefehle()
{
    return {
        {QStringLiteral("init"),
            QStringLiteral("init [--demo] [--mitglieder N] [--kennwort-datei DATEI|-] [--force] [--blz-datei DATEI]  "
                           "legt einen Programmordner mit Datenbank an"),
            {QStringLiteral("mitglieder"), QStringLiteral("kennwort"), QStringLiteral("kennwort-datei"),
                QStringLiteral("blz-datei")},
            {QStringLiteral("demo"), QStringLiteral("force")}, init},
        {QStringLiteral("query"),
            QStringLiteral("query NAME [prmName=Wert …]  führt eine gespeicherte Abfrage nur lesend aus"), {}, {},
            query},
        {QStringLiteral("execute"),
            QStringLiteral("execute NAME [prmName=Wert …]  führt eine gespeicherte Aktionsabfrage aus (ändert Daten)"),
            {}, {}, execute},
        {QStringLiteral("tables"), QStringLiteral("tables  listet die Tabellen mit ihrer Zeilenzahl"), {}, {}, tables},
    };
}

} // namespace korvella::cli
