/*
 * Checks that pressing Return in a chosen box of each maintenance window presses no push button,
 * shows no message and leaves the window open while focus moves off the box. Each _data row stores
 * a factory that builds the window and picks the box, so the window is only created inside the
 * test function, once its database exists.
 */
#include "tst_enterkey.h"

#include "fixture.h"
#include "frmdataback.h"
#include "frmdataclear.h"
#include "frmexcelimport.h"
#include "scriptedmessages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A maintenance window and the box in it that gets the Enter.
struct WindowUnderTest
{
    // Owns the window; box points into it and is valid only while the window lives.
    std::unique_ptr<QDialog> window;
    QWidget* box = nullptr;
};
using WindowFactory = std::function<WindowUnderTest()>;

} // namespace

// Lets QTest carry the std::function factory as a column value.
Q_DECLARE_METATYPE(WindowFactory)

void TstEnterKey::enterMovesOn_data()
{
    QTest::addColumn<WindowFactory>("open");
    QTest::newRow("backup folder") << WindowFactory([] {
        auto w = std::make_unique<maint::TFrmDataBack>();
        // The box is taken before std::move(w), which leaves w empty.
        QWidget* box = w->edtBackPath;
        return WindowUnderTest{std::move(w), box};
    });
    QTest::newRow("data clearing box") << WindowFactory([] {
        auto w = std::make_unique<maint::TFrmDataClear>();
        QWidget* box = w->CheckBoxes[4];
        return WindowUnderTest{std::move(w), box};
    });
    QTest::newRow("import source file") << WindowFactory([] {
        auto w = std::make_unique<maint::TfrmExcelImport>();
        QWidget* box = w->edtXlsFileName;
        return WindowUnderTest{std::move(w), box};
    });
}

void TstEnterKey::enterMovesOn()
{
    QFETCH(WindowFactory, open);
    eqtest::MaintenanceDb db;
    QVERIFY(db.isValid());
    corva::ScriptedMessages messages;
    WindowUnderTest w = open();
    QStringList pressed;
    for (QAbstractButton* button : w.window->findChildren<QAbstractButton*>()) {
        // Only push buttons are recorded, so check boxes such as the one under test are not.
        if (qobject_cast<QPushButton*>(button))
            connect(button, &QAbstractButton::clicked, this,
                    [&pressed, button] { pressed.append(button->text()); });
    }
    w.window->show();
    // The key only reaches the focused box once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.box->setFocus();
    QTRY_VERIFY(w.box->hasFocus());

    QTest::keyClick(w.box, Qt::Key_Return);

    QCOMPARE(pressed, QStringList());
    QVERIFY(messages.log().isEmpty());
    QVERIFY(w.window->isVisible());
    QVERIFY(!w.box->hasFocus());
}
