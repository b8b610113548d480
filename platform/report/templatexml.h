#pragma once
// Reading and writing templates as the engine's own versioned XML.

#include "reportmodel.h"

#include <QStringList>

namespace report {

struct LoadResult
{
    Template tmpl;
    QStringList skipped; // what could not be read, one line each, for the caller to show
    bool missing = false;
};

/// Reads a template; a missing file gives an empty template and no complaint. A damaged file
/// gives what could be read before the damage, and unknown kinds or properties are left out;
/// each such loss is listed in `skipped`.
LoadResult readTemplate(const QString& path);
LoadResult readTemplate(const QByteArray& xml);

/// The template as XML text.
QByteArray templateXml(const Template& tmpl);

/// Writes the template so that the old file stays whole unless the new one is complete.
bool writeTemplate(const Template& tmpl, const QString& path, QString* error);

} // namespace report
