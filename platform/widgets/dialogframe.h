#pragma once
// The frame of the dialogs the user does not resize: a title with the system menu and a close
// button, no maximise button, and on Windows the thin border without a sizing grip.

#include <QSize>

class QWidget;

namespace widgets {

/// Gives the dialog the fixed frame and leaves its size as it is.
void setFixedDialogFrame(QWidget* dialog);

/// Gives the dialog the fixed frame and fixes its size at `size`, or at its current size (the
/// size of its form) when `size` is not valid.
void makeFixedDialog(QWidget* dialog, QSize size = {});

} // namespace widgets
