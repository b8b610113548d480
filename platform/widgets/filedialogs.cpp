#include "filedialogs.h"

#include <QFileDialog>
#include <QMimeDatabase>

namespace widgets {

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info); // folders and drives: nothing is read
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).comment();
}

void describeFilesByName(QFileDialog& dialog)
{
    static NameOnlyIconProvider provider; // outlives every dialog
    dialog.setIconProvider(&provider);
}

} // namespace widgets
