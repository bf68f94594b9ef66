/*
 * Holds one iCalendar tree in memory for a calendar file. The constructor parses the file or
 * starts an empty VCALENDAR. The add, find and remove methods change or scan its VEVENTs by
 * summary, and speichern serializes the whole tree back to the same path. Nothing reaches disk
 * until speichern is called, so callers load, change and save in that order. Every failure is
 * raised as std::runtime_error through abbrechen, and the object owns the tree and frees it in its
 * destructor.
 */
#include "Kalenderdatei.h"

#include <libical/ical.h>

#include <QFile>
#include <QSaveFile>
#include <QUuid>

#include <stdexcept>

namespace korvella::scheduling {
namespace {

// Turns the German message into the std::string that std::runtime_error takes, so callers catching
// std::exception get the text.
[[noreturn]] void abbrechen(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

icalcomponent* neuerKalender()
{
    // VERSION and PRODID are the two properties an iCalendar object requires, so a calendar saved
    // with no events is still a valid file.
    icalcomponent* k = icalcomponent_new_vcalendar();
    icalcomponent_add_property(k, icalproperty_new_version("2.0"));
    icalcomponent_add_property(k, icalproperty_new_prodid("-//Korvella//Korvella 2015//DE"));
    return k;
}

// Times are written in UTC, which every reader places correctly without a VTIMEZONE.
icaltimetype zeit(const QDateTime& wert)
{
    // toSecsSinceEpoch counts from UTC whatever the QDateTime's zone, so 10:00 in a UTC+1 zone is
    // written as 09:00Z. The 0 asks for a date-time, not a date-only value.
    return icaltime_from_timet_with_zone(
        static_cast<time_t>(wert.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

QString summary(icalcomponent* ereignis)
{
    const char* s = icalcomponent_get_summary(ereignis);
    // An event without SUMMARY reads as an empty string, so enthaelt and entfernen called with an
    // empty subject match it.
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

Kalenderdatei::Kalenderdatei(const QString& pfad)
    : m_pfad(pfad)
{
    // The system cuts a path at a NUL character: the file written would be another one, without
    // its ".ics".
    if (pfad.contains(QChar(u'\0')))
        abbrechen(QStringLiteral("Der Kalendername darf kein Nullzeichen enthalten."));
    QFile datei(pfad);
    if (!datei.exists()) {
        m_kalender = neuerKalender();
        return;
    }
    if (!datei.open(QIODevice::ReadOnly))
        abbrechen(QStringLiteral("Der Kalender %1 kann nicht gelesen werden: %2").arg(pfad, datei.errorString()));
    const QByteArray inhalt = datei.readAll();
    // A file holding only whitespace counts as empty and is not parsed; a later speichern
    // overwrites it with a fresh calendar.
    if (inhalt.trimmed().isEmpty()) {
        m_kalender = neuerKalender();
        return;
    }
    icalcomponent* gelesen = icalparser_parse_string(inhalt.constData());
    // Anything that does not parse to a VCALENDAR root is rejected. A parsed tree of another kind
    // is freed before the throw so it does not leak.
    if (!gelesen || icalcomponent_isa(gelesen) != ICAL_VCALENDAR_COMPONENT) {
        if (gelesen)
            icalcomponent_free(gelesen);
        abbrechen(QStringLiteral("Die Datei %1 ist kein gültiger Kalender.").arg(pfad));
    }
    m_kalender = gelesen;
}

Kalenderdatei::~Kalenderdatei()
{
    if (m_kalender)
        icalcomponent_free(m_kalender);
}

void Kalenderdatei::hinzufuegen(const Kalendereintrag& eintrag)
{
    // Checked before anything is built, so an entry with an invalid time throws and leaves the
    // calendar unchanged.
    if (!eintrag.beginn.isValid() || !eintrag.ende.isValid())
        abbrechen(
            QStringLiteral("Der Termin „%1“ hat keinen gültigen Beginn oder kein gültiges Ende.").arg(eintrag.betreff));
    icalcomponent* e = icalcomponent_new_vevent();
    // Each call draws a new UUID, so adding the same entry twice gives two events with different
    // UIDs that differ only there.
    const QByteArray uid = utf8(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("@korvella"));
    icalcomponent_add_property(e, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstamp(zeit(QDateTime::currentDateTimeUtc())));
    icalcomponent_add_property(e, icalproperty_new_summary(utf8(eintrag.betreff).constData()));
    icalcomponent_add_property(e, icalproperty_new_dtstart(zeit(eintrag.beginn)));
    icalcomponent_add_property(e, icalproperty_new_dtend(zeit(eintrag.ende)));
    if (!eintrag.text.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_description(utf8(eintrag.text).constData()));
    if (!eintrag.ort.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_location(utf8(eintrag.ort).constData()));
    if (!eintrag.kategorien.isEmpty())
        icalcomponent_add_property(e, icalproperty_new_categories(utf8(eintrag.kategorien).constData()));
    if (eintrag.erinnerungAn) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype ausloeser;
        ausloeser.time = icaltime_null_time();
        // The trigger is a duration before the start, in seconds: 15 minutes gives -900 s.
        // Negative minutes are clamped to 0, so the alarm fires at the start.
        ausloeser.duration = icaldurationtype_from_int(-60 * qMax(0, eintrag.erinnerungMinuten));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(ausloeser));
        icalcomponent_add_property(alarm, icalproperty_new_description(utf8(eintrag.betreff).constData()));
        icalcomponent_add_component(e, alarm);
    }
    icalcomponent_add_component(m_kalender, e);
}

bool Kalenderdatei::enthaelt(const QString& betreff) const
{
    // Walks the events with libical's iterator, which is kept in the calendar component itself. It
    // goes in file order and stops at the first exact, case-sensitive match.
    for (icalcomponent* e = icalcomponent_get_first_component(m_kalender, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_kalender, ICAL_VEVENT_COMPONENT)) {
        if (summary(e) == betreff)
            return true;
    }
    return false;
}

bool Kalenderdatei::entfernen(const QString& betreff)
{
    for (icalcomponent* e = icalcomponent_get_first_component(m_kalender, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_kalender, ICAL_VEVENT_COMPONENT)) {
        if (summary(e) == betreff) {
            // The event is detached from the calendar before it is freed. The loop ends right
            // away, so later events with the same summary stay.
            icalcomponent_remove_component(m_kalender, e);
            icalcomponent_free(e);
            return true;
        }
    }
    return false;
}

QStringList Kalenderdatei::betreffe() const
{
    QStringList liste;
    for (icalcomponent* e = icalcomponent_get_first_component(m_kalender, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(m_kalender, ICAL_VEVENT_COMPONENT))
        liste << summary(e);
    return liste;
}

void Kalenderdatei::speichern() const
{
    // The _r variant returns a buffer the caller owns. It is copied into inhalt and released
    // before any of the saving steps that can throw.
    char* text = icalcomponent_as_ical_string_r(m_kalender);
    if (!text)
        abbrechen(QStringLiteral("Der Kalender %1 kann nicht geschrieben werden.").arg(m_pfad));
    const QByteArray inhalt(text);
    icalmemory_free_buffer(text);
    QSaveFile datei(m_pfad);
    // A short write counts as a failure, just like a failed open or commit; the message takes
    // QSaveFile's error text.
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size() || !datei.commit())
        abbrechen(QStringLiteral("Der Kalender %1 kann nicht geschrieben werden: %2").arg(m_pfad, datei.errorString()));
}

} // namespace korvella::scheduling
