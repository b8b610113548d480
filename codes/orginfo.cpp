/*
 * Describes the SysInfo columns once, each with its caption and OrgInfo member, and builds the
 * update statement and the length check from that one list. It also checks e-mail addresses and
 * turns typed text into home-page and mail URLs.
 */
#include "orginfo.h"

#include "schema.h"
#include "sqlquote.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace codes {

namespace {

// The limit of a column in the schema: its width for a text column, and 0 for any other type or
// for an unknown table or column. A limit of 0 means no limit.
int columnWidth(const QString& table, const QString& column)
{
    if (const db::TableDef* def = data::findTable(table)) {
        for (const db::ColumnDef& c : def->columns) {
            if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                return c.type == db::ColumnType::Text ? c.width : 0;
        }
    }
    return 0;
}

bool isMailCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
           || u == u'@' || u == u'-' || u == u'.' || u == u'_';
}

} // namespace

const QList<OrgInfoColumn>& orgInfoColumns()
{
    static const QList<OrgInfoColumn> columns{
        {u"F_Code"_s, u"公司名称"_s, &OrgInfo::code},
        {u"F_Name"_s, u"联系地址"_s, &OrgInfo::name},
        {u"F_Manager"_s, u"负责人"_s, &OrgInfo::manager},
        {u"F_Phone"_s, u"联系电话"_s, &OrgInfo::phone},
        {u"F_HandPhone"_s, u"手机"_s, &OrgInfo::handPhone},
        {u"F_HomePage"_s, u"主页"_s, &OrgInfo::homePage},
        {u"F_Email"_s, u"电子邮箱"_s, &OrgInfo::email},
        {u"F_BakPath"_s, u"数据备份路径"_s, &OrgInfo::bakPath},
        {u"F_Enroler"_s, u"注册法人"_s, &OrgInfo::enroler},
        {u"F_Mem"_s, u"公司简介"_s, &OrgInfo::mem},
    };
    return columns;
}

QString orgInfoUpdateSql(const OrgInfo& info)
{
    // Every listed column is set from its quoted value. There is no where clause, so every SysInfo
    // row gets the values; the result reads "Update SysInfo Set F_Code = '...',F_Name = '...', ...
    // F_Mem = '...' " with a trailing space.
    QString sql = u"Update SysInfo Set "_s;
    bool first = true;
    for (const OrgInfoColumn& c : orgInfoColumns()) {
        sql += (first ? QString() : u","_s) + c.column + u" = '"_s + db::sqlValue(info.*c.value)
               + u"'"_s;
        first = false;
    }
    return sql + u" "_s;
}

QString orgInfoProblem(const OrgInfo& info, QString* column)
{
    // The first column in list order that exceeds its width is reported. For example, with a width
    // of 40, a 41-character address reports F_Name and 40 in the message.
    for (const OrgInfoColumn& c : orgInfoColumns()) {
        const int width = columnWidth(u"SysInfo"_s, c.column);
        if (width > 0 && (info.*c.value).size() > width) {
            if (column)
                *column = c.column;
            return u"“%1”太长，最多只能有%2个字符！"_s.arg(c.caption).arg(width);
        }
    }
    return {};
}

bool IsValidEmail(const QString& address)
{
    if (!std::all_of(address.begin(), address.end(), isMailCharacter))
        return false;
    if (!address.contains(u'@') || address.contains(u".."_s))
        return false;
    const qsizetype at = address.indexOf(u'@');
    const QString domain = address.mid(at + 1);
    if (at == 0 || domain.size() < 4)
        return false;
    const qsizetype dot = domain.indexOf(u'.');
    return dot >= 0 && domain.size() - dot - 1 >= 3;
}

QString homePageUrl(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    // An address that names its scheme (http, https, ...) is opened as it is.
    if (text.contains(u"://"_s) || text.startsWith(u"http:"_s, Qt::CaseInsensitive))
        return text;
    return u"http://"_s + text;
}

QString mailUrl(const QString& typed)
{
    const QString address = typed.trimmed();
    // An invalid or empty address gives an empty URL, which the window does not open.
    return IsValidEmail(address) ? u"mailto:"_s + address + u"?subject"_s : QString();
}

} // namespace codes
