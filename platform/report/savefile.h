#pragma once
// Writing a whole file so that the old one stays as it was unless the new one is complete.

#include <QByteArray>
#include <QString>

namespace report {

/// False, with the system's reason in `reason`, when the file could not be written whole.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* reason);

} // namespace report
