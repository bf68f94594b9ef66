#pragma once

#include "core/ui/Meldung.h"

#include <QList>
#include <QStringList>

namespace korvella::test {

// Records every message box instead of showing it and answers from a script. Installs itself for
// its lifetime and puts back the responder that was there before.
class MeldungsProtokoll : public core::MeldungsAntwort {
public:
    MeldungsProtokoll();
    ~MeldungsProtokoll() override;
    MeldungsProtokoll(const MeldungsProtokoll&) = delete;
    MeldungsProtokoll& operator=(const MeldungsProtokoll&) = delete;

    // Queues the answer to the next message; without a queued answer the default button (or the
    // first offered one) is taken, as a user pressing Enter would.
    void antwortenMit(QMessageBox::StandardButton antwort);

    const QList<core::MeldungDaten>& meldungen() const { return m_meldungen; }
    QStringList texte() const;
    // Text of the last message, "" when there was none.
    QString letzterText() const;
    int anzahl() const { return static_cast<int>(m_meldungen.size()); }
    int offeneAntworten() const { return static_cast<int>(m_skript.size()); }
    void leeren() { m_meldungen.clear(); }

    QMessageBox::StandardButton antworten(const core::MeldungDaten& meldung) override;

private:
    QList<core::MeldungDaten> m_meldungen;
    QList<QMessageBox::StandardButton> m_skript;
    core::MeldungsAntwort* m_vorher = nullptr;
};

} // namespace korvella::test
