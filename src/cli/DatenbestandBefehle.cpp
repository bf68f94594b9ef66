// init, query and tables: create a data root and look into its database.

#include "Argumente.h"

#include "admin/Datenbestand.h"
#include "data/DbFehler.h"
#include "data/Verbindung.h"
#include "demo/DemoDaten.h"
#include "platform/Handbuch.h"

#include <QFileInfo>
#include <QTextStream>

namespace korvella::cli {
namespace {

core::Programmordner ordnerVon(const Argumente& a)
{
    return core::Programmordner::ermitteln(a.wert(QStringLiteral("datadir")));
}

// Opens the installation's database; a missing data root is the user's error, not a crash.
data::Verbindung oeffnen(const Argumente& a)
{
    const core::Programmordner ordner = ordnerVon(a);
    if (!QFileInfo(ordner.iniPfad()).isFile() && !QFileInfo(ordner.datenbankPfad()).isFile())
        throw Abbruch(QStringLiteral("Im Programmordner %1 gibt es keinen Datenbestand (zuerst korvella-admin init).")
                          .arg(ordner.wurzel()));
    return data::Verbindung(core::Installationseinstellungen(ordner).datenquelle());
}

QString feldText(const data::Wert& w)
{
    QString t = w.istNull() ? QString() : w.alsText();
    // Keep one row per line and the separator unambiguous.
    if (t.contains(u';') || t.contains(u'\n') || t.contains(u'"'))
        t = u'"' + QString(t).replace(u'"', QStringLiteral("\"\"")) + u'"';
    return t;
}

int init(const Argumente& a)
{
    admin::InitOptionen o;
    o.demo = a.hat(QStringLiteral("demo"));
    o.beispieldaten = demo::DemoDatenAnlegen;
    o.ueberschreiben = a.hat(QStringLiteral("force"));
    o.adminKennwort = a.wert(QStringLiteral("kennwort"));
    o.blzDatei = a.wert(QStringLiteral("blz-datei"));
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
        QTextStream(stdout) << "Benutzerhandbuch: " << platform::HandbuchBereitstellen(ordner.hilfeOrdner()) << Qt::endl;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "Hinweis: " << QString::fromStdString(e.what()) << Qt::endl;
    }
    return 0;
}

int query(const Argumente& a)
{
    if (a.positionen.isEmpty())
        throw Abbruch(QStringLiteral("Aufruf: korvella-admin query NAME [prmName=Wert …]"));
    data::Parameter werte;
    for (const QString& p : a.positionen.mid(1)) {
        const qsizetype gleich = p.indexOf(u'=');
        if (gleich <= 0)
            throw Abbruch(QStringLiteral("Parameter erwartet als Name=Wert: %1").arg(p));
        QString name = p.left(gleich);
        if (name.startsWith(u':'))
            name.remove(0, 1);
        werte.emplace_back(name, data::Wert::ausEingabe(p.mid(gleich + 1)));
    }
    data::Verbindung v = oeffnen(a);
    const data::Ergebnis e = v.AbfrageLesen(a.positionen.first(), werte);
    QTextStream out(stdout);
    out << e.spalten.join(u';') << '\n';
    for (const auto& zeile : e.zeilen) {
        QStringList felder;
        for (const data::Wert& w : zeile)
            felder << feldText(w);
        out << felder.join(u';') << '\n';
    }
    return 0;
}

int tables(const Argumente& a)
{
    data::Verbindung v = oeffnen(a);
    QTextStream out(stdout);
    out << "Tabelle;Datensätze\n";
    for (const QString& t : v.Tabellen()) {
        // The name comes from the catalogue itself, so it is safe to place into the statement.
        const data::Ergebnis e = v.Abfragen(QStringLiteral("SELECT COUNT(*) FROM %1").arg(v.TabellenName(t)));
        out << t << ';' << e.zeilen.front().front().alsText() << '\n';
    }
    return 0;
}

} // namespace

QList<Befehl> DatenbestandBefehle()
{
    return {
        {QStringLiteral("init"),
         QStringLiteral("init [--demo] [--mitglieder N] [--kennwort K] [--force] [--blz-datei DATEI]  "
                        "legt einen Programmordner mit Datenbank an"),
         {QStringLiteral("mitglieder"), QStringLiteral("kennwort"), QStringLiteral("blz-datei")},
         {QStringLiteral("demo"), QStringLiteral("force")},
         init},
        {QStringLiteral("query"),
         QStringLiteral("query NAME [prmName=Wert …]  führt eine gespeicherte Abfrage aus"),
         {},
         {},
         query},
        {QStringLiteral("tables"), QStringLiteral("tables  listet die Tabellen mit ihrer Zeilenzahl"), {}, {}, tables},
    };
}

} // namespace korvella::cli
