#pragma once

#include <QString>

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
};

// The desktop's secret store (Secret Service or KWallet over D-Bus).
class Schluesselbund : public Kennwortspeicher {
public:
    // `dienst` names the entry's service; tests pass a name of their own.
    explicit Schluesselbund(const QString& dienst = QStringLiteral("Korvella"));

    QString nichtVerfuegbarGrund() override;
    QString lesen() override;
    bool schreiben(const QString& kennwort) override;

private:
    QString m_dienst;
    bool m_geprueft = false;
    QString m_grund;
};

} // namespace korvella::shell
