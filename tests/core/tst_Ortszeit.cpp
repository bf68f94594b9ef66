/*
 * Checks that OrtszeitEinmalLesen leaves the effective local zone unchanged: with TZ unset it may
 * only set TZ to ":/etc/localtime", and only when that file exists; with TZ set, it keeps TZ as it
 * is. Effects are measured as UTC offsets at four dates in 2026, and cleanup unsets TZ after each
 * slot.
 */
#include "core/Ortszeit.h"

#include <QDateTime>
#include <QTimeZone>
#include <QtTest>

#include <ctime>

using namespace korvella;

class TestOrtszeit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void ohneTzBleibtDieSystemzone();
    void gesetzteTzBleibt();
};

namespace {

// Offsets from UTC of local date-times across a year (both sides of any summer time).
QList<int> versaetze()
{
    QList<int> r;
    // Months 1, 4, 7 and 10 give four samples, one in each season.
    for (int monat = 1; monat <= 12; monat += 3)
        r << QDateTime(QDate(2026, monat, 15), QTime(12, 0)).offsetFromUtc();
    return r;
}

void tzSetzen(const QByteArray& wert)
{
    if (wert.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", wert);
    // tzset makes the C library read TZ again; without it, the change would not take effect.
    tzset();
}

} // namespace

void TestOrtszeit::cleanup()
{
    tzSetzen({});
}

void TestOrtszeit::ohneTzBleibtDieSystemzone()
{
    tzSetzen({});
    const QList<int> vorher = versaetze();
    const QByteArray zoneVorher = QTimeZone::systemTimeZoneId();

    core::OrtszeitEinmalLesen();
    tzset();
    // Without a zone file there is nothing to name; TZ stays unset.
    QCOMPARE(qgetenv("TZ"),
        QFileInfo::exists(QStringLiteral("/etc/localtime")) ? QByteArray(":/etc/localtime") : QByteArray());
    QCOMPARE(versaetze(), vorher);
    QCOMPARE(QTimeZone::systemTimeZoneId(), zoneVorher);
}

void TestOrtszeit::gesetzteTzBleibt()
{
    tzSetzen("Europe/Berlin");
    core::OrtszeitEinmalLesen();
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    // Berlin is at +1 h on 15 January and at +2 h in summer time on 15 April, July and October.
    QCOMPARE(versaetze(), (QList<int>{3600, 7200, 7200, 7200}));
}

QTEST_GUILESS_MAIN(TestOrtszeit)
#include "tst_Ortszeit.moc"
