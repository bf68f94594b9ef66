/*
 * Builds the map service's route URL from the parts of an address. It also checks typed or stored
 * web addresses, accepting only http or https with a host before the web window opens them.
 */
#include "Kartenadresse.h"

#include <QStringList>

namespace korvella::scheduling {

KartenUmgebung KartenUmgebung::aus(
    const core::Programmordner& ordner, const data::Datenquelle& quelle, const QString& anwender)
{
    // Only the map host comes from the installation settings; the database and the user are passed
    // through.
    return {quelle, anwender, core::Installationseinstellungen(ordner).kartenHost()};
}

QString KartenText(const QString& plz, const QString& ort, const QString& strasse)
{
    const QString p = plz.trimmed();
    const QString o = ort.trimmed();
    const QString s = strasse.trimmed();
    // Postcode and town are both required: " 10115 ", "Berlin", "" gives "10115 Berlin".
    if (p.isEmpty() || o.isEmpty())
        return {};
    QStringList teile{p, o};
    if (!s.isEmpty())
        teile << s;
    return teile.join(u' ');
}

QUrl KartenAdresse(const QString& host, const QString& text)
{
    QString basis = host.trimmed();
    if (!basis.contains(QLatin1String("://")))
        basis.prepend(QStringLiteral("https://"));
    QUrl adresse(basis, QUrl::StrictMode);
    QString pfad = adresse.path();
    // Trailing slashes are dropped, so a base path of "/" or "/karten/" yields "/maps" or
    // "/karten/maps", never a double slash.
    while (pfad.endsWith(u'/'))
        pfad.chop(1);
    adresse.setPath(pfad + QStringLiteral("/maps"));
    // Encoded by hand: QUrlQuery leaves "+" as it is, which servers read as a blank.
    const QByteArray abfrage = QByteArrayLiteral("f=d&source=s_d&saddr=") + QUrl::toPercentEncoding(text);
    // The text "A & B" becomes saddr=A%20%26%20B, so the ampersand cannot start a new query field.
    adresse.setQuery(QString::fromLatin1(abfrage), QUrl::StrictMode);
    adresse.setFragment({});
    return adresse;
}

bool IstWebadresse(const QUrl& adresse)
{
    const QString schema = adresse.scheme().toLower();
    return adresse.isValid() && (schema == u"http" || schema == u"https") && !adresse.host().isEmpty();
}

std::optional<QUrl> Webadresse(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    QUrl adresse(t, QUrl::TolerantMode);
    // "beispiel.de:8080" parses as scheme "beispiel.de"; a scheme has no dot.
    if (adresse.scheme().isEmpty() || adresse.scheme().contains(u'.'))
        adresse = QUrl(QStringLiteral("https://") + t, QUrl::TolerantMode);
    if (!IstWebadresse(adresse))
        return std::nullopt;
    return adresse;
}

QString KeineWebadresseMeldung(const QString& text)
{
    return QStringLiteral("\"%1\" ist keine Webadresse.\r\nEs können nur Adressen geöffnet werden, die mit http:// "
                          "oder https:// beginnen.")
        .arg(text.trimmed());
}

} // namespace korvella::scheduling
