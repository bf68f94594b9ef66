#include "PgFehler.h"

#include "../DbFehler.h"
#include "PgSql.h"

#include <QRegularExpression>

namespace korvella::data::pg {

Anweisungsart Anweisungsart::aus(const QString& sql)
{
    // Never destroyed: an error met while the process ends (a clean-up run at exit) still needs
    // them after the function's statics would be gone.
    static const QRegularExpression& kommentare = *new QRegularExpression(
        QStringLiteral("^(\\s+|--[^\\n]*\\n?|/\\*.*?\\*/)+"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression& kopf = *new QRegularExpression(
        QStringLiteral("^([A-Za-z]+)(?:\\s+(?:(?:INTO|FROM|ONLY)\\b|\\s)*\\s*(\"(?:[^\"]|\"\")+\"|[\\w$.]+))?"),
        QRegularExpression::CaseInsensitiveOption);
    QString rest = sql;
    rest.remove(kommentare);
    Anweisungsart a;
    const auto m = kopf.match(rest);
    if (!m.hasMatch())
        return a;
    a.verb = m.captured(1).toUpper();
    if (a.verb == u"INSERT" || a.verb == u"UPDATE" || a.verb == u"DELETE") {
        QString t = m.captured(2);
        const qsizetype punkt = t.lastIndexOf(u'.');
        if (punkt >= 0 && !t.endsWith(u'"'))
            t = t.mid(punkt + 1);
        if (t.startsWith(u'"'))
            a.zieltabelle = t.mid(1, t.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        else
            a.zieltabelle = gefaltet(t);
    }
    return a;
}

int nummerAusSqlState(const QByteArray& s, const Anweisungsart& art, const QString& fkTabelle, const QString& text)
{
    if (s == "23505")
        return fehlernr::DoppelterSchluessel;
    if (s == "23503") {
        // The server names the referencing table: a change to that table is the child's fault
        // (3201); deleting or re-keying a row that others point to is 3200.
        if (art.verb == u"DELETE")
            return fehlernr::DatensatzReferenziert;
        if (art.verb == u"UPDATE" && !art.zieltabelle.isEmpty() && art.zieltabelle != fkTabelle)
            return fehlernr::DatensatzReferenziert;
        return fehlernr::BeziehungVerbietet;
    }
    if (s == "23502")
        return fehlernr::FeldErforderlich;
    if (s == "40P01" || s == "55P03" || s == "40001")
        return fehlernr::Gesperrt;
    if (s == "53100")
        return fehlernr::DatentraegerVoll;
    if (s == "58030")
        return fehlernr::DatentraegerFehler;
    if (s == "XX001" || s == "XX002")
        return fehlernr::DateiBeschaedigt;
    if (s == "25006")
        return fehlernr::NurLesen;
    if (s == "28P01")
        return fehlernr::UngueltigesKennwort;
    if (s == "3D000")
        return fehlernr::DateiNichtGefunden;
    if (s.startsWith("08") || s == "57P01" || s == "57P02" || s == "57P03")
        return fehlernr::VerbindungFehlgeschlagen;
    // Server-side rules raise "3200: ..." / "3201: ..." like the embedded engine's triggers.
    if (s == "P0001" && text.startsWith(QLatin1String("3200")))
        return fehlernr::DatensatzReferenziert;
    if (s == "P0001" && text.startsWith(QLatin1String("3201")))
        return fehlernr::BeziehungVerbietet;
    return fehlernr::Allgemein;
}

QByteArray sqlStateAusMeldung(const QString& meldung)
{
    // Verbose messages read "connection to server ... failed: FATAL:  28P01: password authentication ...";
    // the severity word may be missing.
    // An SQLSTATE always holds a digit, which keeps "ERROR:" and "FATAL:" out.
    static const QRegularExpression muster(QStringLiteral(":\\s+((?=[0-9A-Z]*[0-9])[0-9A-Z]{5}):\\s"));
    const auto m = muster.match(meldung);
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

QString ohneFundstelle(const QString& meldung)
{
    static const QRegularExpression fundstelle(QStringLiteral("\\n?LOCATION:[^\\n]*"));
    static const QRegularExpression state(QStringLiteral("(:\\s+)(?=[0-9A-Z]*[0-9])[0-9A-Z]{5}:\\s+"));
    QString r = meldung;
    r.remove(fundstelle);
    r.replace(state, QStringLiteral("\\1"));
    return r.trimmed();
}

QString ohneKennwort(const QString& url)
{
    static const QRegularExpression muster(QStringLiteral("^(\\w+://[^:@/]*):[^@/]*@"));
    QString r = url;
    r.replace(muster, QStringLiteral("\\1@"));
    return r;
}

} // namespace korvella::data::pg
