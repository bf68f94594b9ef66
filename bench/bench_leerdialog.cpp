// The floor of the start-up measurement: a bare Qt dialog, the least a Qt Widgets program shows.

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Leerer Dialog"));
    dialog.resize(300, 150);
    dialog.show();
    return QApplication::exec();
}
