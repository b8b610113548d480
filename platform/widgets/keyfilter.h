#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QKeyEvent;

namespace widgets {

/// The keys every window shares: Enter moves on, Escape cancels, Ctrl+S saves.
///
/// It watches the key presses of the window and of every control inside it, also those added
/// later; dialogs and pop-ups opened from the window are windows of their own and not watched.
/// Enter/Return moves the focus to the next control in tab order, except in multi-line text
/// edits (they take the new line), on push and tool buttons (Enter presses them) and in the
/// editors of item views (they take Enter to finish the edit).
class KeyFilter : public QObject
{
    Q_OBJECT

public:
    /// Becomes a child of the window and watches it.
    explicit KeyFilter(QWidget* window);
    ~KeyFilter() override;

    /// Watches this window (and all it contains) instead of the previous one.
    void install(QWidget* window);
    QWidget* window() const { return m_window; }

    /// On by default; off leaves Enter to the controls.
    void setEnterMovesFocus(bool on) { m_enterMovesFocus = on; }
    bool enterMovesFocus() const { return m_enterMovesFocus; }
    /// Run on Escape; without one, Escape goes to the controls (a dialog rejects).
    void setOnEscape(std::function<void()> callback) { m_onEscape = std::move(callback); }
    /// Run on Ctrl+S; without one, Ctrl+S goes to the controls.
    void setOnSave(std::function<void()> callback) { m_onSave = std::move(callback); }
    /// The usual pair: Ctrl+S presses the save button and Escape the cancel button, each only
    /// while that button is enabled.
    void setButtons(QAbstractButton* save, QAbstractButton* cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool handleEnter(QWidget* target);

    QPointer<QWidget> m_window;
    bool m_enterMovesFocus = true;
    std::function<void()> m_onEscape;
    std::function<void()> m_onSave;
};

/// The keys of an editor window: Enter moves on, Ctrl+S presses `save` and Escape presses
/// `cancel`, each only while that button is enabled.
KeyFilter* installEditorKeys(QWidget* window, QAbstractButton* save, QAbstractButton* cancel);

/// Whether the control with the focus takes this key itself, so that a window's command keys
/// leave it alone: a text entry (line, number, date, editable list, memo) takes its editing
/// keys as Qt binds them on this platform (Delete, Ctrl+A, Home, End, the letters, ...), and the
/// menu bar takes every key while it has the keyboard (after Alt).
bool ControlTakesKey(QWidget* control, const QKeyEvent& key);
/// The control a key event for `receiver` comes from: the focus widget of the application, or
/// the receiver when nothing has the focus. A key the focus control ignores is delivered to its
/// parents next, up to the window; they are not the ones to decide about it.
QWidget* focusControl(QWidget* receiver);

} // namespace widgets
