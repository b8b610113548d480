#include "pickersql.h"

#include "sqlquote.h"

namespace reg {

using namespace Qt::StringLiterals;

QString buildPickerSql(const PickerFilter& filter)
{
    // Stopped equipment is never offered for a new event record.
    QString sql = u"select * from SETs where (isNull(f_useflag,0)=0)"_s;
    const QString code = filter.code.trimmed();
    if (!code.isEmpty())
        sql += u"and isNull(F_code,'') Like '"_s + db::sqlValue(code) + u"%' "_s;
    const QString name = filter.name.trimmed();
    if (!name.isEmpty())
        sql += u"and isNull(F_name,'') like '%"_s + db::sqlValue(name) + u"%' "_s;
    const QString host = filter.hostNumber.trimmed();
    if (!host.isEmpty())
        sql += u"and isNull(F_JScode,'') Like '%"_s + db::sqlValue(host) + u"%' "_s;
    // A node stands for itself and every category below it: its path as a prefix.
    if (!filter.categoryPath.isEmpty())
        sql += u"and isNull(f_type,'') like '"_s + db::sqlValue(filter.categoryPath) + u"%' "_s;
    return sql + u"order by F_code,F_type"_s;
}

} // namespace reg
