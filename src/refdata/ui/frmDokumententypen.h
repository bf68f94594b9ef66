#pragma once

#include "Stammdatenfenster.h"

namespace korvella::refdata {

inline const QString DokumententypVorhanden = QStringLiteral("Dieser Dokumententyp wurde schon angelegt!");
inline const QString DokumententypAenderungVorhanden
    = QStringLiteral("Änderung nicht möglich, da dieser Dokumententyp schon vorhanden ist!");

// Kinds of the documents in the document store. Stored documents refer to a type by its name, so
// a name exists only once; it is checked before a number is drawn, and a name that another row
// has is refused with a message of its own instead of the database's refusal.
class frmDokumententypen : public Stammdatenfenster {
    Q_OBJECT
public:
    explicit frmDokumententypen(const StammdatenUmgebung& umgebung, QWidget* eltern = nullptr);

protected:
    bool hinzufuegenPruefen() override;
    bool bearbeitenPruefen() override;

private:
    bool frei(const QString& meldung);
};

} // namespace korvella::refdata
