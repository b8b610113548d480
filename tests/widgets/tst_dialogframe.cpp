#include "tst_dialogframe.h"

#include "dialogframe.h"

#include <QDialog>
#include <QTest>

using namespace Qt::StringLiterals;

void TstDialogFrame::frameKeepsParentAndCaptionButtons_data()
{
    QTest::addColumn<bool>("fixSize");
    QTest::addColumn<QSize>("given");
    QTest::addColumn<QSize>("expected"); // invalid: the size stays free

    QTest::newRow("frame only") << false << QSize() << QSize();
    QTest::newRow("size of the form") << true << QSize() << QSize(420, 260);
    QTest::newRow("given size") << true << QSize(629, 413) << QSize(629, 413);
}

// Whatever the size, the dialog stays a child of its owner (so it stays above it and goes with
// it) and offers a title, the system menu and a close button, but no maximise button.
void TstDialogFrame::frameKeepsParentAndCaptionButtons()
{
    QFETCH(bool, fixSize);
    QFETCH(QSize, given);
    QFETCH(QSize, expected);

    QWidget owner;
    auto* dialog = new QDialog(&owner);
    dialog->resize(420, 260);
    if (fixSize)
        widgets::makeFixedDialog(dialog, given);
    else
        widgets::setFixedDialogFrame(dialog);

    QCOMPARE(dialog->parentWidget(), &owner);
    QVERIFY(dialog->isWindow());
    const Qt::WindowFlags flags = dialog->windowFlags();
    for (Qt::WindowType hint : {Qt::MSWindowsFixedSizeDialogHint, Qt::WindowTitleHint,
                                Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint})
        QVERIFY2(flags.testFlag(hint), qPrintable(u"missing hint 0x%1"_s.arg(int(hint), 0, 16)));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    if (expected.isValid()) {
        QCOMPARE(dialog->minimumSize(), expected);
        QCOMPARE(dialog->maximumSize(), expected);
        QCOMPARE(dialog->size(), expected);
    } else {
        QCOMPARE(dialog->size(), QSize(420, 260));
        QVERIFY(dialog->maximumSize() != dialog->minimumSize());
    }
}
