#pragma once
// The two modal windows of the report engine, as the program's windows open them.

class QWidget;
class QString;

namespace report {
class Report;
}

namespace reportui {

/// Prepares the report and shows its preview modally.
int showPreview(report::Report& report, QWidget* owner);

/// Opens the report's template in the designer modally; saving writes `path`. True when the
/// template was saved.
bool design(report::Report& report, const QString& path, QWidget* owner);

} // namespace reportui
