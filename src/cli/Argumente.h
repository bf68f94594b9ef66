#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace korvella::cli {

// A subcommand's arguments: options ("--name value" or "--flag") may stand anywhere after the
// subcommand; everything else is positional, in order.
struct Argumente {
    QStringList positionen;
    QMap<QString, QString> optionen; // name without dashes -> value ("" for flags)

    bool hat(const QString& name) const { return optionen.contains(name); }
    QString wert(const QString& name, const QString& vorgabe = {}) const { return optionen.value(name, vorgabe); }
};

// A failure the user caused or must fix: printed as one German line, exit code 1.
struct Abbruch : std::runtime_error {
    explicit Abbruch(const QString& text)
        : std::runtime_error(text.toStdString())
    {
    }
};

struct Befehl {
    QString name;
    QString aufruf; // usage line shown by "hilfe"
    QStringList wertOptionen; // options that take a value; all others are flags
    QStringList schalter; // flags
    std::function<int(const Argumente&)> ausfuehren;
};

} // namespace korvella::cli
