/*
 * Gives dialogs a fixed, non-resizable frame and optionally fixes their size at a given or current
 * size.
 */
#include "dialogframe.h"

#include <QWidget>

namespace widgets {

void setFixedDialogFrame(QWidget* dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void makeFixedDialog(QWidget* dialog, QSize size)
{
    setFixedDialogFrame(dialog);
    // An invalid size, the default, keeps the current size.
    dialog->setFixedSize(size.isValid() ? size : dialog->size());
}

} // namespace widgets
