#pragma once

#include <QString>

namespace korvella::refdata {

// Takes the text chosen in the text-module or header/footer window in choosing mode. The invoice
// editor implements it: the module goes into its line-text field, the header and footer texts
// into its header and footer fields.
class Textempfaenger {
public:
    virtual ~Textempfaenger() = default;
    virtual void BausteinUebernehmen(const QString& baustein) = 0;
    virtual void KopfFusstextUebernehmen(const QString& kopftext, const QString& fusstext) = 0;
};

} // namespace korvella::refdata
