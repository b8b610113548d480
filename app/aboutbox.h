#pragma once
// The "关于" box of the help menu: the program's name, its version and where its log is written.

#include <QString>

class QWidget;

namespace app {

/// The version of the build ("2.05"), the project version of the CMake project.
QString BuildVersion();

/// The text of the box: title, version and the log file's path, one a line.
QString AboutText();

/// Shows the box modally (through widgets::execModal, so tests can answer it).
void ShowAbout(QWidget* parent);

} // namespace app
