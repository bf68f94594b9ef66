#pragma once

#include "members/FirmaKonten.h"

#include "core/ui/Datensatzformular.h"

#include <QWidget>

#include <memory>

class QCheckBox;

namespace korvella::core {
class Auswahlfeld;
}

namespace korvella::members {

// What the bank-account window works with: the data and the signed-in user.
struct BankkontenUmgebung {
    data::Datenquelle quelle;
    QString anwender;
};

// "Bankkonten": the bank accounts of one association (FirmenstammBanken). Adds, changes and
// deletes accounts, builds the IBAN from bank code and account, and marks the standard account
// for invoices and credit notes.
class frmFirmenstammBanken : public QWidget {
    Q_OBJECT
public:
    explicit frmFirmenstammBanken(BankkontenUmgebung umgebung, QWidget* eltern = nullptr);
    ~frmFirmenstammBanken() override;

    // Keeps the flag and the association, fills the lists and shows its first account.
    void Aufruf(bool intern, qint32 firmenID);
    qint32 firmenID() const { return m_firmenID; }
    bool intern() const { return m_intern; }

Q_SIGNALS:
    // An account of the association was added, changed or deleted.
    void kontenGeaendert(qint32 firmenID);

protected:
    void closeEvent(QCloseEvent* ereignis) override;

private:
    void zeigen();
    void felderLeeren();
    void navigieren(int richtung);
    void funktionGewaehlt(int index);
    void ausfuehren();
    void speichern(bool neu);
    void loeschen();
    void ibanBerechnen();
    void blzGewaehlt(int index);
    Firmenkonto kontoAusFeldern() const;
    int blzZeile(const QString& blz) const;
    void fehlschlag(const std::exception& fehler, const QString& beschreibung, const QString& vorgang);

    BankkontenUmgebung m_umgebung;
    bool m_intern = false;
    qint32 m_firmenID = 0;
    std::unique_ptr<Firmenkonten> m_konten;
    core::Datensatzformular m_formular;
    core::Auswahlfeld* m_blz = nullptr;
    QCheckBox* m_standard = nullptr;
};

} // namespace korvella::members
