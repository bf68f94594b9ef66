#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace korvella::test {

// The control of the window with this objectName and type. A missing one ends the test program:
// every later step would only fail on a null pointer.
template <typename T> T* finden(QWidget* fenster, const QString& name)
{
    T* w = fenster->findChild<T*>(name);
    if (!w)
        qFatal("Steuerelement %s fehlt", qPrintable(name));
    return w;
}

// Chooses `text` in the function box (cmbFunktion) and clicks "&Ausführen" (cmdAusfuehren). A text
// the box does not offer fails the test.
inline void funktionAusfuehren(QWidget* fenster, const QString& text)
{
    auto* box = finden<QComboBox>(fenster, QStringLiteral("cmbFunktion"));
    box->setCurrentIndex(box->findText(text));
    QCOMPARE(box->currentText(), text);
    // The first item is "Bitte wählen ...", which runs nothing.
    QVERIFY(box->currentIndex() > 0);
    finden<QPushButton>(fenster, QStringLiteral("cmdAusfuehren"))->click();
}

} // namespace korvella::test
