#pragma once

#include "output/Briefe.h"

#include <QWidget>

class QButtonGroup;

namespace korvella::members {

// "Ausweis drucken": prints one member's card onto a chosen label of the card sheet.
class frmAusweisDruck : public QWidget {
    Q_OBJECT
public:
    // Without a message output in `umgebung` the letter's messages show as message boxes here.
    explicit frmAusweisDruck(const output::BriefUmgebung& umgebung, QWidget* eltern = nullptr);

    // Keeps the company and the member and shows the window.
    void Aufruf(qint32 firmenID, qint32 mitgliederID);

    // The chosen label position, 1 … 10.
    int position() const;

private:
    void drucken();

    output::BriefUmgebung m_umgebung;
    QButtonGroup* m_positionen = nullptr;
    qint32 m_firmenID = 0;
    qint32 m_mitgliederID = 0;
};

} // namespace korvella::members
