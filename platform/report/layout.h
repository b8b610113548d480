#pragma once
// The layout engine: a template and its datasets in, prepared pages out. No widgets.

#include "displaylist.h"
#include "reportmodel.h"

#include <QDateTime>

namespace report {

class DataRegistry;

struct LayoutOptions
{
    QDateTime now = QDateTime::currentDateTime(); // what [Date] and [Time] show
};

/// Lays the template out on pages: report title, page header and footer on every page, group
/// headers and footers with their sums, master rows with their detail rows, the summary, and
/// page numbers with the total filled in at the end. Datasets keep their current rows.
PreparedReport layoutReport(const Template& tmpl, const DataRegistry& data,
                            const LayoutOptions& options = {});

} // namespace report
