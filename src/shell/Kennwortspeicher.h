#pragma once

#include <QString>

#include <memory>

namespace korvella::shell {

// Where "Kennwort speichern" keeps the sign-in password: never the settings file.
class Kennwortspeicher {
public:
    virtual ~Kennwortspeicher() = default;
    // "" when passwords can be kept; otherwise why not, in German, for the user.
    virtual QString nichtVerfuegbarGrund() = 0;
    // The kept password, "" when none is kept or the store cannot be read.
    virtual QString lesen() = 0;
    // Keeps the password; "" removes a kept one. False when the store refused.
    virtual bool schreiben(const QString& kennwort) = 0;
    // Starts reading the kept password now, so that the answer is there when the sign-in window
    // asks; a store that answers at once needs nothing.
    virtual void vorbereiten() { }
};

// The desktop's secret store (Secret Service or KWallet over D-Bus).
class Schluesselbund : public Kennwortspeicher {
public:
    // `dienst` names the entry's service; tests pass a name of their own.
    explicit Schluesselbund(const QString& dienst = QStringLiteral("Korvella"));

    ~Schluesselbund() override;

    QString nichtVerfuegbarGrund() override;
    QString lesen() override;
    bool schreiben(const QString& kennwort) override;
    void vorbereiten() override;

    struct Antwort;

private:
    QString m_dienst;
    bool m_geprueft = false;
    QString m_grund;
    // The first read, started early: it tells whether the store answers, and its text is what the
    // next lesen() returns unless something was written since.
    std::shared_ptr<Antwort> m_erste;
    bool m_ersteGueltig = false;
};

} // namespace korvella::shell
