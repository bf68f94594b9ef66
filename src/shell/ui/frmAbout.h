#pragma once

#include <QWidget>

namespace korvella::shell {

// "Info über": the product picture and its line. A child window of fixed size.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* eltern = nullptr);
};

} // namespace korvella::shell
