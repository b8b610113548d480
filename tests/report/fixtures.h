#pragma once
// Small templates and in-memory datasets the report tests build on.

#include "reportmodel.h"

#include <memory>

namespace report {
class TableSource;
}

namespace fixture {

report::ReportObject memo(const QString& name, const QString& text, const QRectF& rect);
report::Band band(report::BandKind kind, const QString& name, double height,
                  const QList<report::ReportObject>& objects = {},
                  const QVariantMap& properties = {});
report::Template withBands(const QList<report::Band>& bands);

/// "equipment": F_code, F_dept, F_price, F_date over five rows in two departments.
std::shared_ptr<report::TableSource> equipment();

} // namespace fixture
