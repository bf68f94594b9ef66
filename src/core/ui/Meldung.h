#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>

class QWidget;

namespace korvella::core {

// Everything a message box shows; also what a test responder gets to see.
struct MeldungDaten {
    QString text;
    QString titel;
    QMessageBox::Icon symbol = QMessageBox::Information;
    QMessageBox::StandardButtons knoepfe = QMessageBox::Ok;
    QMessageBox::StandardButton vorgabe = QMessageBox::NoButton;
};

// Answers messages instead of the user. While one is installed no message box appears.
class MeldungsAntwort {
public:
    virtual ~MeldungsAntwort() = default;
    virtual QMessageBox::StandardButton antworten(const MeldungDaten& meldung) = 0;
};

// The one way the program shows message boxes. The caption is the program title plus one blank
// unless a caption is given.
class Meldung {
public:
    static QMessageBox::StandardButton zeigen(QWidget* eltern, const QString& text,
        QMessageBox::Icon symbol = QMessageBox::Information, QMessageBox::StandardButtons knoepfe = QMessageBox::Ok,
        QMessageBox::StandardButton vorgabe = QMessageBox::NoButton, const QString& titel = {});

    static void information(QWidget* eltern, const QString& text, const QString& titel = {});
    static void warnung(QWidget* eltern, const QString& text, const QString& titel = {});
    static void fehler(QWidget* eltern, const QString& text, const QString& titel = {});
    // Yes/No question; true for Yes. Deletions pass neinVorgewaehlt so that Enter does not delete.
    static bool frage(QWidget* eltern, const QString& text, bool neinVorgewaehlt = false, const QString& titel = {});

    // Installs a responder (nullptr: real message boxes again); returns the one it replaces.
    static MeldungsAntwort* antwortSetzen(MeldungsAntwort* antwort);
};

// The one error box of the windows for a failure they cannot name: "Fehler ist aufgetreten: " with
// the failure's text, caption "FEHLER".
void FehlerMelden(QWidget* fenster, const std::exception& fehler);

} // namespace korvella::core
