/*
 * Stands in for message boxes while it lives: each message is recorded, then answered by the
 * oldest queued answer, else by its default button, else by the first of Ok, Yes, No, Cancel it
 * offers, else NoButton.
 */
#include "MeldungsProtokoll.h"

#include <QtGlobal>

namespace korvella::test {

MeldungsProtokoll::MeldungsProtokoll()
    : m_vorher(core::Meldung::antwortSetzen(this))
{
}

MeldungsProtokoll::~MeldungsProtokoll()
{
    core::Meldung::antwortSetzen(m_vorher);
}

void MeldungsProtokoll::antwortenMit(QMessageBox::StandardButton antwort)
{
    m_skript.append(antwort);
}

QStringList MeldungsProtokoll::texte() const
{
    QStringList ergebnis;
    for (const auto& m : m_meldungen)
        ergebnis << m.text;
    return ergebnis;
}

QString MeldungsProtokoll::letzterText() const
{
    return m_meldungen.isEmpty() ? QString() : m_meldungen.last().text;
}

QMessageBox::StandardButton MeldungsProtokoll::antworten(const core::MeldungDaten& meldung)
{
    m_meldungen.append(meldung);
    if (!m_skript.isEmpty()) {
        const auto antwort = m_skript.takeFirst();
        // A queued answer the message does not offer is still returned; it only triggers a
        // warning.
        if (!meldung.knoepfe.testFlag(antwort))
            qWarning("Geplante Antwort %d wird von der Meldung \"%s\" nicht angeboten", int(antwort),
                qPrintable(meldung.text));
        return antwort;
    }
    if (meldung.vorgabe != QMessageBox::NoButton)
        return meldung.vorgabe;
    for (const auto k : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
        if (meldung.knoepfe.testFlag(k))
            return k;
    return QMessageBox::NoButton;
}

} // namespace korvella::test
