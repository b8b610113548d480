#pragma once
// What the program's file dialogs show about a file.

#include <QFileIconProvider>

class QFileDialog;

namespace widgets {

/// Describes a file by its name only. The standard provider reads the beginning of every file
/// of the folder shown to tell its type: slow on a folder of pictures, and an open and close of
/// the register's own database file behind SQLite's back.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    QString type(const QFileInfo& info) const override;
};

/// Lets the dialog describe its files by their names only.
void describeFilesByName(QFileDialog& dialog);

} // namespace widgets
