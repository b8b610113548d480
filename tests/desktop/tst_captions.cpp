/*
 * Checks the titles the window manager shows, read back from the X server. A main window and a
 * plain widget each keep their own title. A message box carries the application title and is wide
 * enough to show it. Each test gets a fresh data module in a temporary folder, and cleanup resets
 * the shared globals.
 */
#include "tst_captions.h"

#include "appvalues.h"
#include "corva.h"
#include "datamodule.h"
#include "dmdata.h"
#include "frmmain.h"
#include "startup.h"
#include "xprops.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

TstCaptions::TstCaptions() = default;
TstCaptions::~TstCaptions() = default;

void TstCaptions::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dm = eqtest::openDataModule(*m_dir);
    // What the program's start-up sets before any window opens.
    app::SetApplicationTitle();
}

void TstCaptions::cleanup()
{
    // dmData is cleared before m_dm is reset, so the global pointer does not outlive the module it
    // points at.
    corva::SetMessageTitle(QString());
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::SetConfigPath(QString());
}

void TstCaptions::windowCaptions()
{
    reg::TFrmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QTRY_COMPARE(eqtest::windowManagerCaption(&main), u"澄朔设备管理软件 v2.05(网络版) "_s);

    QWidget plain;
    plain.setWindowTitle(u"登录窗口"_s);
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QTRY_COMPARE(eqtest::windowManagerCaption(&plain), u"登录窗口"_s);
}

void TstCaptions::messageBoxCaption()
{
    QString caption;
    int width = 0;
    int titleWidth = 0;
    QTimer poll;
    poll.setInterval(20);
    // ShowMess runs a modal box. The timer fires inside that box's event loop, records its caption
    // and widths, then closes the box so ShowMess returns.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        poll.stop();
        caption = eqtest::windowManagerCaption(box);
        width = box->width();
        // Measured with the box's own font: the width the caption needs on one line.
        titleWidth = QFontMetrics(box->font()).horizontalAdvance(caption);
        box->close();
    });
    poll.start();
    corva::ShowMess(u"保存成功！"_s, corva::Information);

    QCOMPARE(caption, u"澄朔设备管理软件(企业版)"_s);
    // Besides the title the title bar holds an icon and three buttons, each at least as wide
    // as a line of text is high.
    QVERIFY2(width >= titleWidth + 4 * QFontMetrics(QApplication::font()).height(),
             qPrintable(u"box %1 px, title %2 px"_s.arg(width).arg(titleWidth)));
}
