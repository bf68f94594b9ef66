#pragma once

#include "shell/Kennwortspeicher.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace korvella::test {

// A secret store in memory, so that sign-in tests need no desktop session.
class SpeicherImSpeicher : public shell::Kennwortspeicher {
public:
    QString grund; // non-empty: the store is not available
    QString inhalt;
    int schreibvorgaenge = 0;

    QString nichtVerfuegbarGrund() override { return grund; }
    QString lesen() override { return grund.isEmpty() ? inhalt : QString(); }
    bool schreiben(const QString& kennwort) override
    {
        if (!grund.isEmpty())
            return false;
        inhalt = kennwort;
        ++schreibvorgaenge;
        return true;
    }
};

// Per-user settings of this test process in a folder of its own.
class EigeneEinstellungen {
public:
    EigeneEinstellungen()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_ordner.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_ordner.path());
    }
    // Removes every stored setting.
    void leeren()
    {
        QSettings s(QStringLiteral("Korvella"), QStringLiteral("Korvella"));
        s.clear();
        s.sync();
    }

private:
    QTemporaryDir m_ordner;
};

// The visible top-level window with this objectName, nullptr when none.
inline QWidget* offenesFenster(const QString& name)
{
    const auto fenster = QApplication::topLevelWidgets();
    for (QWidget* w : fenster) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// Runs `tun` once on the window as soon as it is open (for modal windows, whose exec() blocks).
// Watching ends when the returned timer goes.
[[nodiscard]] inline std::unique_ptr<QTimer> sobaldOffen(const QString& name, std::function<void(QWidget*)> tun)
{
    auto takt = std::make_unique<QTimer>();
    takt->setInterval(5);
    QTimer* t = takt.get();
    QObject::connect(t, &QTimer::timeout, t, [t, name, tun] {
        if (QWidget* w = offenesFenster(name)) {
            t->stop();
            tun(w);
        }
    });
    takt->start();
    return takt;
}

} // namespace korvella::test
