#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

struct icalcomponent_impl;

namespace korvella::scheduling {

// One appointment as the program writes it into a calendar.
struct Kalendereintrag {
    QString betreff;
    QDateTime beginn;
    QDateTime ende;
    int erinnerungMinuten = 0; // reminder this many minutes before the start
    bool erinnerungAn = false;
    QString text;
    QString ort;
    QString kategorien; // comma-separated
};

// A calendar kept as one iCalendar file (one VCALENDAR with VEVENTs). Reading a missing or empty
// file gives an empty calendar; saving replaces the file in one step, so a failure leaves the
// previous file intact. Throws std::runtime_error with a German message when the file cannot be
// read, holds no calendar, or cannot be written.
class Kalenderdatei {
public:
    explicit Kalenderdatei(const QString& pfad);
    ~Kalenderdatei();
    Kalenderdatei(const Kalenderdatei&) = delete;
    Kalenderdatei& operator=(const Kalenderdatei&) = delete;

    const QString& pfad() const { return m_pfad; }

    // Adds a VEVENT with summary, start, end, description, location, categories and, with the
    // reminder on, a display alarm.
    void hinzufuegen(const Kalendereintrag& eintrag);
    // True when an event has exactly this summary.
    bool enthaelt(const QString& betreff) const;
    // Removes the first event with exactly this summary; false when there is none.
    bool entfernen(const QString& betreff);
    // The summaries of all events, in file order.
    QStringList betreffe() const;

    void speichern() const;

private:
    QString m_pfad;
    icalcomponent_impl* m_kalender = nullptr;
};

} // namespace korvella::scheduling
