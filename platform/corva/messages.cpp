/*
 * Implements the corva message boxes. ShowMess sends a message to the current ScriptedMessages
 * script if there is one, else to the installed handler, else to a modal QMessageBox titled by
 * MessageTitle. Scripts form a stack through g_scripted and m_previous: constructing one makes it
 * current and destroying it restores the one before. A script logs every message and answers each
 * question from the answers queued with pushAnswer, in order. The handler and the title are
 * function-local statics that live for the whole program.
 */
#include "corva.h"
#include "scriptedmessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace corva {

namespace {

// The script on top of the stack; null when none is active.
ScriptedMessages* g_scripted = nullptr;

MessageHandler& messageHandler()
{
    // An empty std::function tests false, which is how ShowMess knows no handler is set.
    static MessageHandler handler;
    return handler;
}

QString& customTitle()
{
    static QString title;
    return title;
}

// Any kind outside the enum gets the information icon.
QMessageBox::Icon iconFor(int kind)
{
    switch (kind) {
    case Question: return QMessageBox::Question;
    case Warning: return QMessageBox::Warning;
    case Error: return QMessageBox::Critical;
    default: return QMessageBox::Information;
    }
}

// Window managers cut a caption that does not fit its title bar ("澄朔设备管···件(企业版)"), and a
// message box is only as wide as its text. A spacer across the box's grid keeps it wide enough
// for the whole title beside the title bar's buttons.
void makeRoomForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || box.windowTitle().isEmpty())
        return;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // Room for the title bar's buttons, estimated as four buttons twice the bold line height each:
    // a height of 16 adds 128 pixels to the title's advance.
    const int buttons = 4 * 2 * metrics.height();
    const int width = metrics.horizontalAdvance(box.windowTitle()) + buttons;
    // The spacer gets a new row across all columns with height 0, so it widens the box without
    // making it taller.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void SetMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void SetMessageTitle(const QString& title)
{
    customTitle() = title;
}

QString MessageTitle()
{
    // An empty title, set or not, falls back to the application's display name.
    return customTitle().isEmpty() ? QApplication::applicationDisplayName() : customTitle();
}

int ShowMess(const QString& text, int kind)
{
    // A script wins over a handler, so a test still sees the messages of code that installed a
    // handler.
    if (ScriptedMessages* script = ScriptedMessages::current())
        return script->record(text, kind);
    if (messageHandler())
        return messageHandler()(text, kind);

    // The active window is the parent so the box sits over it; with none, the box has no parent.
    QMessageBox box(iconFor(kind), MessageTitle(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    makeRoomForTitle(box);
    if (kind == Question) {
        // Callers branch on exactly Yes or No, so the box offers these two and makes every
        // other way out (Escape, the close button) a No.
        QPushButton* yes = box.addButton(QMessageBox::Yes);
        QPushButton* no = box.addButton(QMessageBox::No);
        yes->setText(QStringLiteral("是"));
        no->setText(QStringLiteral("否"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(no);
        box.exec();
        // Any close other than the Yes button, Escape and the close button included, comes back as
        // No.
        return box.clickedButton() == yes ? Yes : No;
    }
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(QStringLiteral("确定"));
    // Escape and the close button act as OK; the result is 0 however the box is left.
    box.setEscapeButton(ok);
    box.exec();
    return 0;
}

// The stack stays right only when scripts end in the reverse order they began, as scoped objects
// do.
ScriptedMessages::ScriptedMessages() : m_previous(g_scripted)
{
    g_scripted = this;
}

ScriptedMessages::~ScriptedMessages()
{
    // Unused answers only warn, so a test that asked fewer questions than it queued still ends
    // normally.
    if (!m_answers.isEmpty())
        qWarning("ScriptedMessages: %d queued answer(s) were never asked for",
                 int(m_answers.size()));
    g_scripted = m_previous;
}

ScriptedMessages* ScriptedMessages::current()
{
    return g_scripted;
}

void ScriptedMessages::pushAnswer(int answer)
{
    // Only 1 or 2 are accepted; anything else aborts the program at once.
    if (answer != Yes && answer != No)
        qFatal("ScriptedMessages: %d is no answer to a question (1 yes, 2 no)", answer);
    m_answers.enqueue(answer);
}

void ScriptedMessages::pushAnswers(std::initializer_list<int> answers)
{
    for (int answer : answers)
        pushAnswer(answer);
}

// Only the texts, in the order they were shown; the kinds stay in the log.
QStringList ScriptedMessages::texts() const
{
    QStringList result;
    result.reserve(m_log.size());
    for (const ShownMessage& message : m_log)
        result.append(message.text);
    return result;
}

void ScriptedMessages::clear()
{
    // Dropping the answers too means the destructor has nothing left to warn about.
    m_log.clear();
    m_answers.clear();
}

int ScriptedMessages::record(const QString& text, int kind)
{
    m_log.append({text, kind});
    // Messages other than questions are logged and answered 0, as a box would answer; a question
    // with an empty queue aborts and names its text.
    if (kind != Question)
        return 0;
    if (m_answers.isEmpty())
        qFatal("ScriptedMessages: no answer queued for the question \"%s\"", qUtf8Printable(text));
    return m_answers.dequeue();
}

} // namespace corva
