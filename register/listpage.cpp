/*
 * Maps the list page's kind to its code-list statement and value-column title; kinds outside 1 to
 * 3 give an empty string.
 */
#include "listpage.h"

#include "dmdata.h"

#include <QStringList>

namespace reg {

QString listPageSql(int kind)
{
    static const QStringList types{QStringLiteral("usestatus"), QStringLiteral("useemp"),
                                   QStringLiteral("operemp")};
    if (kind < 1 || kind > 3)
        return QString();
    // Kinds count from one and the list from zero, so kind 2 picks "useemp".
    return data::codeListSql(types.at(kind - 1));
}

QString listPageTitle(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("设备状态");
    case 2: return QStringLiteral("使用人员");
    case 3: return QStringLiteral("制单人员");
    default: return QString();
    }
}

} // namespace reg
