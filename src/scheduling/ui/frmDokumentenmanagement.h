#pragma once

#include "scheduling/Dokumentablage.h"

#include "core/ui/OrdnerWaehlen.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace korvella::core {
class Auswahlfeld;
class Textfeld;
} // namespace korvella::core

namespace korvella::scheduling {

// How the window asks for a line of text (the remark); nullopt when cancelled. Tests pass their own.
using Texteingabe = std::function<std::optional<QString>(
    QWidget* fenster, const QString& aufforderung, const QString& titel, const QString& vorgabe)>;
std::optional<QString> TextEingeben(
    QWidget* fenster, const QString& aufforderung, const QString& titel, const QString& vorgabe);

// "Dokumenten-Management": imports files (one, or every file of a folder) into the table
// MSysDokumentenmanagement, lists them, writes ticked ones out into a folder and deletes them.
class frmDokumentenmanagement : public QWidget {
    Q_OBJECT
public:
    explicit frmDokumentenmanagement(DokumentUmgebung umgebung, core::Ordnerwahl ordnerwahl = core::OrdnerWaehlen,
        Texteingabe texteingabe = TextEingeben, QWidget* eltern = nullptr);
    ~frmDokumentenmanagement() override;

    // Fills the document types and the list.
    void Aufruf();

    void DokumenteTypenAnzeigen();
    void DatenAnzeigen();

private:
    void auswahlGeaendert();
    void importieren();
    void extrahieren();
    void loeschen();
    void bemerkungBearbeiten(int zeile);
    void alleAuswaehlen(bool an);
    void spalteGeklickt(int spalte);
    std::vector<Dokumentzeile> angehakt() const;
    void melden(const QString& text);

    DokumentUmgebung m_umgebung;
    core::Ordnerwahl m_ordnerwahl;
    Texteingabe m_texteingabe;
    std::vector<Dokumentzeile> m_dokumente;
    int m_sortierspalte = -1;

    QRadioButton* m_dateien = nullptr;
    QRadioButton* m_ordner = nullptr;
    QLabel* m_lblFile = nullptr;
    core::Textfeld* m_daten = nullptr;
    core::Auswahlfeld* m_key = nullptr;
    QLineEdit* m_keyId = nullptr;
    QLineEdit* m_bemerkungen = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_extrahieren = nullptr;
    QPushButton* m_loeschen = nullptr;
    QTreeWidget* m_liste = nullptr;
    QCheckBox* m_alle = nullptr;
};

} // namespace korvella::scheduling
