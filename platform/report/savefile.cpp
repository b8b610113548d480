#include "savefile.h"

#include <QSaveFile>

namespace report {

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // A short write (disk full, size limit) must not replace the old file.
        if (file.write(bytes) == bytes.size() && file.commit())
            return true;
        file.cancelWriting();
    }
    if (reason)
        *reason = file.errorString();
    return false;
}

} // namespace report
