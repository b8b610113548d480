/*
 * Tests corva's message functions in two ways. While a ScriptedMessages object exists, ShowMess
 * records each text with its kind and returns queued answers instead of showing a box, and an
 * inner script takes over from an outer one for as long as it lives. Without a script, realBox
 * drives a real modal QMessageBox through a polling timer and checks its title, text, buttons and
 * returned code. placement checks that DispFormPos centres a window on the primary screen's
 * available area.
 */
#include "tst_messages.h"

#include "corva.h"
#include "scriptedmessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>

using corva::ShownMessage;

void TstMessages::scriptedLogsAndAnswers()
{
    corva::ScriptedMessages script;
    // Only the two Question calls below take an answer, in queue order. Information, Warning and
    // Error return 0 without consuming one, which is why pendingAnswers ends at 0.
    script.pushAnswers({corva::Yes, corva::No});

    QCOMPARE(corva::ShowMess(QStringLiteral("请选择用户！"), corva::Information), 0);
    QCOMPARE(corva::ShowMess(QStringLiteral("真的要删除吗？"), corva::Question), int(corva::Yes));
    QCOMPARE(corva::ShowMess(QStringLiteral("第一行\n第二行"), corva::Warning), 0);
    QCOMPARE(
        corva::ShowMess(QStringLiteral("数据连接失败，是否要安装配置数据库？"), corva::Question),
        int(corva::No));
    QCOMPARE(corva::ShowMess(QStringLiteral("操作失败，请检查数据连接... "), corva::Error), 0);

    // The second member is the kind as a number, as the calls above pass it: Information 0,
    // Question 1, Warning 2, Error 3.
    const QList<ShownMessage> expected{
        {QStringLiteral("请选择用户！"), 0},
        {QStringLiteral("真的要删除吗？"), 1},
        {QStringLiteral("第一行\n第二行"), 2},
        {QStringLiteral("数据连接失败，是否要安装配置数据库？"), 1},
        {QStringLiteral("操作失败，请检查数据连接... "), 3},
    };
    QCOMPARE(script.log(), expected);
    QCOMPARE(script.texts(),
             (QStringList{QStringLiteral("请选择用户！"), QStringLiteral("真的要删除吗？"),
                          QStringLiteral("第一行\n第二行"),
                          QStringLiteral("数据连接失败，是否要安装配置数据库？"),
                          QStringLiteral("操作失败，请检查数据连接... ")}));
    // A count of 0 here shows that each queued answer was used exactly once.
    QCOMPARE(script.pendingAnswers(), 0);

    script.clear();
    QVERIFY(script.log().isEmpty());
}

void TstMessages::scriptedNests()
{
    // While the inner script exists it receives the messages and gives the answers. The outer
    // script's log holds only "outer", so the inner message never reached it.
    corva::ScriptedMessages outer;
    outer.pushAnswer(corva::No);
    {
        corva::ScriptedMessages inner;
        inner.pushAnswer(corva::Yes);
        QCOMPARE(corva::ShowMess(QStringLiteral("inner"), corva::Question), int(corva::Yes));
        QCOMPARE(inner.texts(), QStringList{QStringLiteral("inner")});
    }
    QCOMPARE(corva::ShowMess(QStringLiteral("outer"), corva::Question), int(corva::No));
    QCOMPARE(outer.texts(), QStringList{QStringLiteral("outer")});
}

namespace {

enum class Action { ClickYes, ClickNo, ClickOk, Escape, Close };

} // namespace

// Registering Action with the meta-type system lets it be a column in QTest's data table.
Q_DECLARE_METATYPE(Action)

void TstMessages::realBox_data()
{
    // The button captions are listed in sorted order, because the test sorts what it sees. A
    // question answers 1 for yes and 2 for no, Escape or close; every other kind gives 0 whatever
    // is pressed.
    QTest::addColumn<int>("kind");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("result");

    const QStringList yesNo{QStringLiteral("否"), QStringLiteral("是")};
    const QStringList ok{QStringLiteral("确定")};
    QTest::newRow("question, yes") << 1 << Action::ClickYes << yesNo << 1;
    QTest::newRow("question, no") << 1 << Action::ClickNo << yesNo << 2;
    QTest::newRow("question, escape") << 1 << Action::Escape << yesNo << 2;
    QTest::newRow("question, closed") << 1 << Action::Close << yesNo << 2;
    QTest::newRow("information") << 0 << Action::ClickOk << ok << 0;
    QTest::newRow("warning, escape") << 2 << Action::Escape << ok << 0;
    QTest::newRow("error") << 3 << Action::ClickOk << ok << 0;
}

void TstMessages::realBox()
{
    QFETCH(int, kind);
    QFETCH(Action, action);
    QFETCH(QStringList, buttons);
    QFETCH(int, result);

    corva::SetMessageTitle(QStringLiteral("澄朔设备管理软件(企业版)"));
    QStringList seenButtons;
    QString seenTitle;
    QString seenText;
    bool handled = false;

    // The box is modal: it is inspected and answered from the event loop that exec() runs.
    QTimer poll;
    poll.setInterval(10);
    // The timer fires inside the event loop that the modal box runs. The handled flag keeps a
    // later tick from acting on the same box twice, and the cast ignores any modal widget that is
    // not a QMessageBox.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || handled)
            return;
        handled = true;
        poll.stop();
        seenTitle = box->windowTitle();
        seenText = box->text();
        QAbstractButton* yes = nullptr;
        QAbstractButton* no = nullptr;
        QAbstractButton* okButton = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            seenButtons.append(button->text());
            if (button->text() == u"是")
                yes = button;
            else if (button->text() == u"否")
                no = button;
            else if (button->text() == u"确定")
                okButton = button;
        }
        // QMessageBox orders its buttons by platform style, so sorting keeps the comparison
        // independent of layout.
        std::sort(seenButtons.begin(), seenButtons.end());
        QAbstractButton* target = action == Action::ClickYes  ? yes
                                  : action == Action::ClickNo ? no
                                  : action == Action::ClickOk ? okButton
                                                              : nullptr;
        // Escape and close dismiss the box without pressing a button, which exercises the code
        // ShowMess returns for a dismissed box.
        if (action == Action::Escape)
            QTest::keyClick(box, Qt::Key_Escape);
        else if (action == Action::Close)
            box->close();
        else if (target)
            target->click();
        else
            box->done(0); // the wanted button is missing; the comparison below reports it
    });
    poll.start();

    const QString text = QStringLiteral("真的要退出吗？");
    const int answer = corva::ShowMess(text, kind);
    // The title is reset before any check can return early, so later tests do not inherit it.
    corva::SetMessageTitle(QString());

    // handled stays false when ShowMess returned without ever showing a modal box.
    QVERIFY(handled);
    QCOMPARE(seenButtons, buttons);
    QCOMPARE(seenTitle, QStringLiteral("澄朔设备管理软件(企业版)"));
    QCOMPARE(seenText, text);
    QCOMPARE(answer, result);
}

void TstMessages::placement_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("mode 0") << 0;
    QTest::newRow("mode 1") << 1;
}

void TstMessages::placement()
{
    QFETCH(int, mode);
    // A null window must be accepted in both modes without crashing.
    corva::DispFormPos(nullptr, mode); // harmless

    QWidget window;
    window.resize(320, 200);
    // Starting at the top-left corner means a DispFormPos that did nothing would fail the centring
    // check.
    window.move(0, 0);
    corva::DispFormPos(&window, mode);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = window.geometry().center() - area.center();
    // A tolerance of 2 in Manhattan length absorbs rounding when sizes are odd; for example, an
    // offset of (1,1) passes.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
}
