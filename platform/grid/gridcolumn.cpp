/*
 * Forwards grid value formatting unchanged to the database layer's formatValue.
 */
#include "gridcolumn.h"

#include "displayformat.h"

namespace grid {

using namespace Qt::StringLiterals;

QString formatValue(const QVariant& value, const QString& displayFormat)
{
    return db::formatValue(value, displayFormat);
}

} // namespace grid
