/*
 * Tests the shared window key filter with real key clicks. Each test builds its own Editor, a
 * window of named controls with a KeyFilter and counting callbacks, shows it, waits until it is
 * active, focuses a control and sends keys through QTest. Results are read back from where focus
 * lands, the callback counters, QSignalSpy counts on buttons, and the visibility and result of
 * dialogs. Controls are added to the layout in a fixed order, and the enter rows expect Enter to
 * walk that order. The last test checks that execModal hands a dialog to a scoped handler instead
 * of running it.
 */
#include "tst_keyfilter.h"

#include "datetickedit.h"
#include "keyfilter.h"
#include "modalrunner.h"
#include "numberedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// An editor-like window: its controls in tab order, with a filter and counted callbacks.
struct Editor
{
    // Declared before layout, because the layout's initializer takes the window's address and
    // members are built in declaration order.
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    // Attached to the window once every control exists; tests change its options and buttons
    // through this pointer.
    widgets::KeyFilter* keys = nullptr;
    // Raised by the Escape and save callbacks, so a test sees how often the filter called each
    // one.
    int escapes = 0;
    int saves = 0;

    Editor()
    {
        // Two line edits first, so Enter from edtCode is expected to land on edtName.
        for (const char16_t* name : {u"edtCode", u"edtName"})
            add(new QLineEdit, QString::fromUtf16(name));
        add(new QDateEdit(QDate(2024, 3, 1)), u"dtpDate"_s);
        add(new widgets::NumberEdit, u"cePrice"_s);
        // add returns the typed pointer, so the combo can be made editable in the same statement;
        // the enter rows treat it as a text control.
        add(new QComboBox, u"cbbStatus"_s)->setEditable(true);
        add(new QPlainTextEdit, u"memo"_s);
        // The button comes last; enterPressesButton checks that Enter clicks it instead of moving
        // on.
        add(new QPushButton(u"确定"_s), u"Button1"_s);
        keys = new widgets::KeyFilter(&window);
        keys->setOnEscape([this] { ++escapes; });
        keys->setOnSave([this] { ++saves; });
    }

    // Names the widget for find and focusName and appends it to the layout, which puts it into the
    // window in the order of the calls.
    template <typename W> W* add(W* widget, const QString& name)
    {
        widget->setObjectName(name);
        layout->addWidget(widget);
        return widget;
    }

    // Searches all descendants by object name; gives nullptr when no widget has that name.
    QWidget* find(const QString& name) { return window.findChild<QWidget*>(name); }

    // False when the window does not become active within QTest's timeout; keys sent before that
    // may not reach the focused control.
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowActive(&window);
    }

    // Focuses a control and returns it, so the key goes where a user's key would.
    QWidget* focus(const QString& name)
    {
        QWidget* widget = find(name);
        widget->setFocus();
        return widget;
    }
};

// Object name of the application's focus widget, or an empty string when nothing has focus, so
// lost focus fails the comparison instead of dereferencing null.
QString focusName()
{
    QWidget* focused = QApplication::focusWidget();
    return focused != nullptr ? focused->objectName() : QString();
}

} // namespace

// Rows give the control that has focus, the key and modifiers sent (as ints), and the object name
// expected to have focus afterwards.
void TstKeyFilter::enter_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("to");

    const int none = Qt::NoModifier;
    QTest::newRow("line edit") << u"edtCode"_s << int(Qt::Key_Return) << none << u"edtName"_s;
    // The keypad Enter key arrives with KeypadModifier set and must still count as Enter.
    QTest::newRow("keypad Enter") << u"edtCode"_s << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                  << u"edtName"_s;
    // A date edit walks its own sections on Tab; Enter still leaves the control.
    QTest::newRow("date edit") << u"dtpDate"_s << int(Qt::Key_Return) << none << u"cePrice"_s;
    QTest::newRow("number edit") << u"cePrice"_s << int(Qt::Key_Return) << none << u"cbbStatus"_s;
    QTest::newRow("editable combo") << u"cbbStatus"_s << int(Qt::Key_Return) << none << u"memo"_s;
    // Enter inside the plain-text memo stays there and inserts a line break, which enter checks on
    // the text.
    QTest::newRow("memo keeps the new line")
        << u"memo"_s << int(Qt::Key_Return) << none << u"memo"_s;
    // With Shift held, Return is left to the control, so focus stays put.
    QTest::newRow("Shift+Enter is not Enter")
        << u"edtCode"_s << int(Qt::Key_Return) << int(Qt::ShiftModifier) << u"edtCode"_s;
}

void TstKeyFilter::enter()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, to);

    Editor editor;
    QVERIFY(editor.show());
    // focus moves focus first, so the click goes to the widget a user's key would reach.
    QTest::keyClick(editor.focus(from), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(focusName(), to);
    // Only the memo row checks text: its Return must have become exactly one newline.
    if (from == u"memo")
        QCOMPARE(editor.window.findChild<QPlainTextEdit*>()->toPlainText(), u"\n"_s);
}

// Enter on a focused push button clicks it once and does not move focus on.
void TstKeyFilter::enterPressesButton()
{
    Editor editor;
    QVERIFY(editor.show());
    auto* button = editor.window.findChild<QPushButton*>();
    QSignalSpy clicked(button, &QPushButton::clicked);

    QTest::keyClick(editor.focus(u"Button1"_s), Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(focusName(), u"Button1"_s);
}

void TstKeyFilter::enterOff()
{
    Editor editor;
    // Switched off before the window is shown, so Return is left to the line edit and focus does
    // not move.
    editor.keys->setEnterMovesFocus(false);
    QVERIFY(editor.show());
    QTest::keyClick(editor.focus(u"edtCode"_s), Qt::Key_Return);
    QCOMPARE(focusName(), u"edtCode"_s);
}

// Controls created after both the filter and the showing of the window must still get Enter and
// Escape handling.
void TstKeyFilter::controlsAddedLater()
{
    Editor editor;
    auto* page = editor.add(new QWidget, u"page"_s);
    QVERIFY(editor.show());
    // Made after the filter, inside a page made after it too, as windows build their pages.
    auto* pageLayout = new QVBoxLayout(page);
    auto* later = new widgets::DateTickEdit;
    later->setObjectName(u"dtpLater"_s);
    pageLayout->addWidget(later);
    auto* last = new QLineEdit;
    last->setObjectName(u"edtLast"_s);
    pageLayout->addWidget(last);
    // Lets the events queued by creating and adding the new controls be delivered before the first
    // key is sent.
    QApplication::processEvents();

    // Focusing the date control hands focus to its focus proxy, so the key is sent there, where a
    // user's key would go.
    QTest::keyClick(editor.focus(u"dtpLater"_s)->focusProxy(), Qt::Key_Return);
    QCOMPARE(focusName(), u"edtLast"_s);
    // Escape from the last-added line edit must still reach the window's Escape callback.
    QTest::keyClick(last, Qt::Key_Escape);
    QCOMPARE(editor.escapes, 1);
}

void TstKeyFilter::escapeAndSave()
{
    Editor editor;
    QVERIFY(editor.show());
    auto* memo = editor.window.findChild<QPlainTextEdit*>();

    QTest::keyClick(editor.focus(u"edtName"_s), Qt::Key_Escape);
    QCOMPARE(editor.escapes, 1);
    // Ctrl+S in the memo runs the save callback and must not type into the memo.
    QTest::keyClick(editor.focus(u"memo"_s), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(editor.saves, 1);
    QVERIFY(memo->toPlainText().isEmpty());
    // A plain S is typing, not saving.
    QTest::keyClick(memo, Qt::Key_S);
    QCOMPARE(editor.saves, 1);
    QCOMPARE(memo->toPlainText(), u"s"_s);
    // The Escape count is unchanged: neither key press was taken as Escape.
    QCOMPARE(editor.escapes, 1);
}

// The button pair: each key presses its button, and nothing while that button is disabled.
void TstKeyFilter::buttonPair()
{
    Editor editor;
    auto* save = new QPushButton(u"保存"_s);
    auto* cancel = new QPushButton(u"取消"_s);
    editor.layout->addWidget(save);
    editor.layout->addWidget(cancel);
    editor.keys->setButtons(save, cancel);
    QVERIFY(editor.show());
    QSignalSpy saved(save, &QPushButton::clicked);
    QSignalSpy cancelled(cancel, &QPushButton::clicked);
    QWidget* name = editor.focus(u"edtName"_s);
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(cancelled.count(), 1);
    // Once both buttons are disabled the same keys click nothing, so the counts stay at one.
    save->setEnabled(false);
    cancel->setEnabled(false);
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Escape);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(cancelled.count(), 1);
    // With cancel disabled, Escape does not close the window either.
    QVERIFY(editor.window.isVisible());
}

void TstKeyFilter::keysWithoutCallbacksStayWithControls()
{
    // A dialog without an Escape callback still rejects on Escape, as dialogs do.
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* edit = new QLineEdit;
    layout->addWidget(edit);
    // On the stack and declared after the dialog, so it is destroyed first; no callbacks or
    // buttons are set on it.
    widgets::KeyFilter keys(&dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    edit->setFocus();
    // Ctrl+S without a save callback does nothing to the dialog.
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(dialog.isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// An owned dialog gets none of the editor's handling: Enter keeps focus, Ctrl+S and Escape leave
// the editor's counters at zero, and Escape closes the dialog on its own.
void TstKeyFilter::otherWindowsAreNotWatched()
{
    Editor editor;
    QVERIFY(editor.show());
    // A dialog owned by the window is a window of its own with its own keys.
    QDialog dialog(&editor.window);
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    layout->addWidget(first);
    layout->addWidget(second);
    dialog.show();
    // The style may count an owned dialog as active with its owner: wait for the real thing.
    dialog.activateWindow();
    // Polls until the dialog is the active window, failing after QTRY's timeout.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    first->setFocus();

    QTest::keyClick(first, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(first, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Escape);
    QCOMPARE(editor.escapes, 0);
    QCOMPARE(editor.saves, 0);
    QVERIFY(!dialog.isVisible());
}

// Inside the handler's scope execModal passes the dialog to the handler instead of running it,
// returns the handler's answer and records it as the dialog's result.
void TstKeyFilter::modalHandlerAnswers()
{
    QDialog dialog;
    dialog.setObjectName(u"frmPick"_s);
    QString seen;
    {
        // seen is captured by reference and outlives the handler, whose scope closes first.
        widgets::ScopedModalHandler handler([&seen](QDialog& shown) {
            seen = shown.objectName();
            return 7;
        });
        QCOMPARE(widgets::execModal(dialog), 7);
    }
    QCOMPARE(seen, u"frmPick"_s);
    QCOMPARE(dialog.result(), 7);
    // The handled call does not leave the dialog visible.
    QVERIFY(!dialog.isVisible());
}
