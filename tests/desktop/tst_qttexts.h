#pragma once
#include <QObject>

class TstQtTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt's own dialogs speak the interface's language.
    void fileDialogInChinese();
    void inputDialogButtonsInChinese();
};
