#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <utility>
#include <variant>
#include <vector>

namespace korvella::data {

// The value that crosses the database adapter. Dates travel as QDate/QDateTime; booleans are
// stored as 0/1 by both engines; money is a double as the tables define it.
class Wert {
public:
    enum class Typ { Null, Ganzzahl, Zahl, Text, Datum, DatumZeit, Bool, Bytes };

    Wert() = default;
    Wert(std::nullptr_t) { }
    Wert(int v)
        : m_v(static_cast<qint64>(v))
    {
    }
    Wert(qint64 v)
        : m_v(v)
    {
    }
    Wert(double v)
        : m_v(v)
    {
    }
    Wert(bool v)
        : m_v(v)
    {
    }
    Wert(const QString& v)
        : m_v(v)
    {
    }
    Wert(const char* v)
        : m_v(QString::fromUtf8(v))
    {
    }
    Wert(const QDate& v);
    Wert(const QDateTime& v);
    Wert(const QByteArray& v)
        : m_v(v)
    {
    }

    Typ typ() const { return static_cast<Typ>(m_v.index()); }
    bool istNull() const { return m_v.index() == 0; }

    qint64 alsGanzzahl() const;
    double alsZahl() const;
    QString alsText() const;
    QDate alsDatum() const;
    QDateTime alsDatumZeit() const;
    bool alsBool() const;
    QByteArray alsBytes() const;

    QVariant alsVariant() const;
    static Wert ausVariant(const QVariant& v);
    // A value typed on a command line: a whole number, a date ("DD.MM.YYYY" or ISO), else text.
    static Wert ausEingabe(const QString& text);

    // Same type and same content; a Null equals only a Null.
    bool operator==(const Wert& other) const { return m_v == other.m_v; }
    bool operator!=(const Wert& other) const { return !(*this == other); }

private:
    std::variant<std::monostate, qint64, double, QString, QDate, QDateTime, bool, QByteArray> m_v;
};

// Named parameters of an SQL text or stored query (":prmName"); names compare case-insensitively.
using Parameter = std::vector<std::pair<QString, Wert>>;

// Reads "YYYY-MM-DD", "YYYY-MM-DD hh:mm[:ss]", "DD.MM.YYYY"; invalid QDate/QDateTime otherwise.
QDate datumAusText(const QString& text);
QDateTime datumZeitAusText(const QString& text);
// The same for UTF-8 bytes as an engine returns them.
QDate datumAusUtf8(QByteArrayView text);
QDateTime datumZeitAusUtf8(QByteArrayView text);

} // namespace korvella::data
