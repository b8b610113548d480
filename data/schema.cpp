/*
 * Declares the register's tables, columns and indexes as TableDef values, and drives creating,
 * seeding, upgrading, detecting and dropping them through the connection's SQL dialect.
 * buildTables composes the definitions from small column helpers, registerTables caches them, and
 * every schema operation walks that one list. Seeding fills the operator, organisation, rights,
 * import and grid layout tables. Upgrading adds row versions and grid format changes to an older
 * register, plus the list indexes on PostgreSQL only. Each multi-statement step runs inside
 * db::runInTransaction.
 */
#include "schema.h"

#include "connection.h"
#include "corva.h"
#include "datalog.h"
#include "dataset.h"
#include "dberror.h"
#include "dblog.h"
#include "gridseed.h"
#include "rowstore.h"
#include "rowversion.h"
#include "transaction.h"

#include <QSet>

namespace data {

using namespace Qt::StringLiterals;
using db::ColumnDef;
using db::ColumnType;
using db::IndexDef;
using db::TableDef;

namespace {

// The last two members stay false and empty for ordinary columns; only the row version and F_cltID
// set them, to true and "0".
ColumnDef column(const QString& name, ColumnType type, int width = 0)
{
    return {name, type, width, false, QString()};
}

// Every table starts with this F_ID identity column.
ColumnDef key()
{
    return column(u"F_ID"_s, ColumnType::Identity);
}

ColumnDef text(const QString& name, int width)
{
    return column(name, ColumnType::Text, width);
}

ColumnDef memo(const QString& name)
{
    return column(name, ColumnType::LongText);
}

ColumnDef integer(const QString& name)
{
    return column(name, ColumnType::Integer);
}

ColumnDef number(const QString& name)
{
    return column(name, ColumnType::Float);
}

ColumnDef flag(const QString& name)
{
    return column(name, ColumnType::Bit);
}

ColumnDef date(const QString& name)
{
    return column(name, ColumnType::DateTime);
}

// Named by db::rowVersionColumn, the same name addRowVersions looks for in an existing table.
ColumnDef rowVersion()
{
    return {db::rowVersionColumn(), ColumnType::Integer, 0, true, u"0"_s};
}

/// The table with a row version: several clients edit its rows through the editors, and a
/// save must not overwrite what another saved meanwhile.
TableDef versioned(TableDef table)
{
    // Appended after the table's own columns, so it is the last column of every versioned table.
    table.columns.append(rowVersion());
    table.versioned = true;
    return table;
}

// Example: index("t_treecode", {"F_flag", "F_code"}) gives "ix_t_treecode_F_flag_F_code".
IndexDef index(const QString& table, const QStringList& columns)
{
    // Index names are global to a database on SQLite and PostgreSQL, so they carry the table's.
    return {u"ix_"_s + table + u'_' + columns.join(u'_'), columns};
}

TableDef equipmentTable()
{
    TableDef t{u"SETs"_s,
               {key(),
                text(u"F_code"_s, 50),
                text(u"F_name"_s, 100),
                text(u"F_type"_s, 255),
                text(u"F_spec"_s, 50),
                text(u"F_jscode"_s, 50),
                text(u"F_factory"_s, 255),
                date(u"F_buildDate"_s),
                text(u"F_buildCode"_s, 50),
                date(u"F_buyDate"_s),
                number(u"F_OriginValue"_s),
                date(u"F_beginDate"_s),
                text(u"F_Address"_s, 255),
                text(u"F_useDept"_s, 50),
                text(u"F_useStatus"_s, 50),
                number(u"F_amount"_s),
                text(u"F_unit"_s, 50),
                number(u"F_price"_s),
                number(u"F_totalprice"_s),
                memo(u"F_memo1"_s),
                text(u"F_useEmp"_s, 50),
                memo(u"F_memo2"_s),
                flag(u"F_useFlag"_s),
                text(u"F_OperEmp"_s, 50),
                date(u"F_editDate"_s),
                {u"F_cltID"_s, ColumnType::Integer, 0, true, u"0"_s}},
               {}};
    // F_ZF1 to F_ZF5 (text of width 50) and F_SZ1 to F_SZ5 (numbers) go after F_cltID, so they are
    // the last columns before the row version.
    for (int i = 1; i <= 5; ++i)
        t.columns.append(text(u"F_ZF%1"_s.arg(i), 50));
    for (int i = 1; i <= 5; ++i)
        t.columns.append(number(u"F_SZ%1"_s.arg(i)));
    // The list filters by category and department path prefixes and finds records by code.
    t.indexes = {index(t.name, {u"F_code"_s}), index(t.name, {u"F_type"_s}),
                 index(t.name, {u"F_useDept"_s}), index(t.name, {u"F_cltID"_s})};
    return t;
}

// Tables are created and dropped in this order. t_imageREC, the code lists, the cfg tables, the
// operator and rights tables, LogRec and SysInfo carry no row version.
QList<TableDef> buildTables()
{
    QList<TableDef> tables{versioned(equipmentTable())};

    tables.append(
        versioned({u"t_setREC"_s,
                   {key(), integer(u"F_mainID"_s), text(u"F_code"_s, 50), text(u"F_name"_s, 255),
                    text(u"F_spec"_s, 255), text(u"F_address"_s, 255), text(u"F_unit"_s, 50),
                    number(u"F_amount"_s), number(u"F_price"_s), number(u"F_totalprice"_s),
                    memo(u"F_memo1"_s)},
                   {index(u"t_setREC"_s, {u"F_mainID"_s})}}));

    tables.append(
        {u"t_imageREC"_s,
         {key(), integer(u"F_mainID"_s), text(u"F_FileName"_s, 50), text(u"F_imagePath"_s, 255),
          text(u"F_FileExt"_s, 50), column(u"F_SETimage"_s, ColumnType::Blob)},
         {index(u"t_imageREC"_s, {u"F_mainID"_s})}});

    tables.append(
        versioned({u"t_fileREC"_s,
                   {key(), integer(u"F_mainID"_s), date(u"F_FileDate"_s), text(u"F_FileType"_s, 50),
                    text(u"F_FileName"_s, 255), text(u"F_empName"_s, 50), text(u"F_address"_s, 255),
                    memo(u"F_memo1"_s), memo(u"F_memo2"_s)},
                   {index(u"t_fileREC"_s, {u"F_mainID"_s})}}));

    tables.append(
        versioned({u"t_wxREC"_s,
                   {key(), integer(u"F_mainID"_s), text(u"F_SETcode"_s, 50),
                    text(u"F_SETname"_s, 50), date(u"F_WXdate"_s), text(u"F_WXtype"_s, 50),
                    text(u"F_WXfactory"_s, 255), memo(u"F_memo1"_s), date(u"F_XFdate"_s),
                    memo(u"F_memo2"_s), number(u"F_WXprice"_s), text(u"F_STemp"_s, 50),
                    text(u"F_PZemp"_s, 50), memo(u"F_memo3"_s), text(u"F_WXstatus"_s, 50)},
                   {index(u"t_wxREC"_s, {u"F_SETcode"_s})}}));

    tables.append(
        versioned({u"t_dbREC"_s,
                   {key(), integer(u"F_mainID"_s), text(u"F_SETcode"_s, 50),
                    text(u"F_SETname"_s, 255), date(u"F_DBdate"_s), text(u"F_DBreason"_s, 255),
                    memo(u"F_memo1"_s), text(u"F_OldDept"_s, 50), text(u"F_OldAddress"_s, 255),
                    text(u"F_OldEmp"_s, 50), text(u"F_NewDept"_s, 50), text(u"F_NewAddress"_s, 255),
                    text(u"F_NewEmp"_s, 50), text(u"F_PZemp"_s, 50), memo(u"F_memo2"_s)},
                   {index(u"t_dbREC"_s, {u"F_SETcode"_s})}}));

    tables.append(
        versioned({u"t_ysREC"_s,
                   {key(), integer(u"F_mainID"_s), text(u"F_SETcode"_s, 50),
                    text(u"F_SETname"_s, 255), date(u"F_YSdate"_s), text(u"F_OldStatus"_s, 50),
                    text(u"F_NewStatus"_s, 50), text(u"F_YSemp"_s, 50), memo(u"F_memo1"_s)},
                   {index(u"t_ysREC"_s, {u"F_SETcode"_s})}}));

    // Code-list entries and tree names end up in nvarchar(50) columns of the other tables;
    // 20 levels of three digits make the longest tree code.
    tables.append({u"t_code"_s,
                   {key(), text(u"F_type"_s, 50), text(u"F_name"_s, 50)},
                   {index(u"t_code"_s, {u"F_type"_s})}});

    tables.append({u"t_treecode"_s,
                   {key(), text(u"F_code"_s, 60), text(u"F_name"_s, 50), text(u"F_likecode"_s, 255),
                    text(u"F_flag"_s, 20)},
                   {index(u"t_treecode"_s, {u"F_flag"_s, u"F_code"_s})}});

    // The index on F_name serves the per-grid lookups of the layout loader and saver.
    tables.append(
        {u"cfg_Grid"_s,
         {key(), text(u"F_name"_s, 50), text(u"F_fieldname"_s, 50), text(u"F_caption"_s, 100),
          integer(u"F_width"_s), flag(u"F_visible"_s), flag(u"F_readonly"_s), integer(u"F_order"_s),
          integer(u"F_Alignment"_s), text(u"F_displayFormat"_s, 50), text(u"F_footerValue"_s, 100),
          integer(u"F_footerType"_s)},
         {index(u"cfg_Grid"_s, {u"F_name"_s})}});

    tables.append({u"cfg_import"_s,
                   {key(), text(u"F_tablename"_s, 50), flag(u"F_iFlag"_s), text(u"S_Field"_s, 50),
                    text(u"F_FieldName"_s, 100), text(u"F_Field"_s, 100)},
                   {}});

    tables.append({u"OperList"_s,
                   {key(), text(u"F_Name"_s, 50), text(u"F_PassWord"_s, 255), memo(u"F_Mem"_s),
                    flag(u"F_Flag"_s), flag(u"F_xtFlag"_s)},
                   {}});

    tables.append({u"OperLimit"_s,
                   {key(), text(u"F_OperName"_s, 50), text(u"F_lmtName"_s, 100)},
                   {index(u"OperLimit"_s, {u"F_OperName"_s})}});

    tables.append({u"Limits"_s,
                   {key(), text(u"F_code"_s, 10), text(u"F_name"_s, 100), flag(u"F_flag"_s)},
                   {}});

    tables.append({u"LogRec"_s,
                   {key(), text(u"F_EmpName"_s, 50), text(u"F_OperType"_s, 100),
                    text(u"F_OperDate"_s, 10), text(u"F_OperTime"_s, 8)},
                   {}});

    tables.append({u"SysInfo"_s,
                   {key(), text(u"F_Code"_s, 50), text(u"F_Name"_s, 10), text(u"F_BakPath"_s, 255),
                    text(u"F_Manager"_s, 50), text(u"F_Phone"_s, 50), text(u"F_HandPhone"_s, 50),
                    text(u"F_Email"_s, 255), text(u"F_Homepage"_s, 255), text(u"F_Enroler"_s, 50),
                    text(u"F_Mem"_s, 255)},
                   {}});
    return tables;
}

qint64 countOf(db::Connection& connection, const QString& sql)
{
    db::Dataset query(&connection);
    query.setSql(sql);
    query.open();
    // Returns the first column of the first row, and 0 when the query gives no row.
    return query.isEmpty() ? 0 : query.field(0).asInteger();
}

bool hasColumn(db::Connection& connection, const QString& table, const QString& column)
{
    db::Dataset query(&connection);
    // The always-false condition returns no rows, but the opened query still lists the table's
    // columns, which is all fieldIndex needs.
    query.setSql(u"select * from "_s + table + u" where 1 = 0"_s);
    query.open();
    return query.fieldIndex(column) >= 0;
}

/// Gives a register made before row versions its version columns and their triggers.
void addRowVersions(db::Connection& connection)
{
    // Skips unversioned tables and tables that already have the column, so a second run changes
    // nothing; the column is added before the dialect's row-version statements run.
    for (const TableDef& table : registerTables()) {
        if (!table.versioned || hasColumn(connection, table.name, db::rowVersionColumn()))
            continue;
        connection.exec(connection.dialect().addColumnSql(table.name, rowVersion()));
        for (const QString& statement : connection.dialect().rowVersionSql(table.name))
            connection.exec(statement);
    }
}

} // namespace

const QList<TableDef>& registerTables()
{
    // Built once, on the first call. findTable returns pointers into this list, which stay valid
    // for the rest of the program.
    static const QList<TableDef> tables = buildTables();
    return tables;
}

const TableDef* findTable(const QString& name)
{
    for (const TableDef& t : registerTables()) {
        // Compared ignoring case, so "sets" finds SETs; an unknown name gives nullptr.
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

const QList<ImportColumn>& importColumns()
{
    // Each entry is a field and its caption. seedSchema writes them as cfg_import rows for table
    // 'sets', with the caption in both F_FieldName and F_Field.
    static const QList<ImportColumn> columns{
        {u"F_code"_s, u"设备编号"_s},      {u"F_name"_s, u"设备名称"_s},
        {u"F_type"_s, u"设备类型"_s},      {u"F_spec"_s, u"规格"_s},
        {u"F_jscode"_s, u"主机编号"_s},    {u"F_factory"_s, u"制造厂家"_s},
        {u"F_buildDate"_s, u"出厂日期"_s}, {u"F_buildCode"_s, u"出厂编号"_s},
        {u"F_buyDate"_s, u"购置日期"_s},   {u"F_OriginValue"_s, u"设备原值"_s},
        {u"F_beginDate"_s, u"启用日期"_s}, {u"F_Address"_s, u"安装地点"_s},
        {u"F_useDept"_s, u"使用部门"_s},   {u"F_useStatus"_s, u"设备状态"_s},
        {u"F_amount"_s, u"数量"_s},        {u"F_unit"_s, u"单位"_s},
        {u"F_price"_s, u"单价"_s},         {u"F_totalprice"_s, u"金额"_s},
        {u"F_memo1"_s, u"验收使用情况"_s}, {u"F_useEmp"_s, u"使用人"_s},
        {u"F_memo2"_s, u"备注信息"_s},     {u"F_OperEmp"_s, u"制单人员"_s},
        {u"F_SZ1"_s, u"其他费用"_s},
    };
    return columns;
}

const QList<RightEntry>& rightCatalogue()
{
    // Codes are grouped in hundreds (101 to 106, 201 to 210, and so on up to 505). seedSchema
    // writes each as a Limits row with F_flag 1.
    static const QList<RightEntry> rights{
        {u"101"_s, u"公司信息"_s},
        {u"102"_s, u"更改密码"_s},
        {u"103"_s, u"用户权限"_s},
        {u"104"_s, u"选项..."_s},
        {u"105"_s, u"设备类型"_s},
        {u"106"_s, u"部门机构"_s},
        {u"201"_s, u"新增"_s},
        {u"202"_s, u"修改"_s},
        {u"203"_s, u"删除"_s},
        {u"204"_s, u"排序..."_s},
        {u"205"_s, u"显示字段选择"_s},
        {u"206"_s, u"保存当前网格"_s},
        {u"207"_s, u"复制"_s},
        {u"208"_s, u"设备维修"_s},
        {u"209"_s, u"设备调拨"_s},
        {u"210"_s, u"设备验收"_s},
        {u"301"_s, u"导出"_s},
        {u"302"_s, u"报表设计"_s},
        {u"303"_s, u"设备档案列表"_s},
        {u"304"_s, u"设备标签"_s},
        {u"305"_s, u"设备部门统计表"_s},
        {u"306"_s, u"设备分类统计表"_s},
        {u"307"_s, u"资产设备档案卡"_s},
        {u"308"_s, u"设备维修单"_s},
        {u"309"_s, u"设备调拨单"_s},
        {u"310"_s, u"设备验收单"_s},
        {u"311"_s, u"设备入库单"_s},
        {u"401"_s, u"统计"_s},
        {u"402"_s, u"设备维修记录统计"_s},
        {u"403"_s, u"设备调拨记录统计"_s},
        {u"404"_s, u"设备验收记录统计"_s},
        {u"501"_s, u"导入合同资料"_s},
        {u"502"_s, u"系统数据清理"_s},
        {u"503"_s, u"数据备份恢复"_s},
        {u"504"_s, u"压缩修复数据库"_s},
        {u"505"_s, u"连接网络数据库"_s},
    };
    return rights;
}

const QStringList& anywhereSearchColumns()
{
    // The columns the quick search looks in; postgresListIndexes builds one trigram index per
    // entry.
    static const QStringList columns{u"F_name"_s, u"F_JScode"_s, u"F_factory"_s, u"F_memo1"_s,
                                     u"F_memo2"_s};
    return columns;
}

QList<ServerIndex> postgresListIndexes(bool withTrigrams)
{
    // The in-use list in code order is read straight from this index, with no sort of the whole
    // register; its first expression also gives the planner the share of rows in use.
    QList<ServerIndex> indexes{{u"ix_sets_inuse_code"_s, u"create index ix_sets_inuse_code on SETs "
                                                         "((coalesce(F_useFlag,0)), F_code)"_s}};
    if (withTrigrams) {
        // Matches the translated "isNull(column,'') like '%...%'" of the quick search.
        for (const QString& column : anywhereSearchColumns()) {
            // Lower-cased so the names compare with those from pg_indexes. Example: F_JScode gives
            // "ix_sets_f_jscode_trgm" over "coalesce(F_JScode::text,'')".
            const QString name = u"ix_sets_"_s + column.toLower() + u"_trgm"_s;
            indexes.append({name, u"create index "_s + name
                                      + u" on SETs using gin "
                                        "((coalesce("_s
                                      + column + u"::text,'')) gin_trgm_ops)"_s});
        }
    }
    return indexes;
}

namespace {

// Returns whether pg_trgm is available. A false result leaves out the trigram indexes, keeping
// only the in-use code index.
bool createTrigramExtension(db::Connection& connection)
{
    try {
        connection.exec(u"create extension if not exists pg_trgm"_s);
        return true;
    } catch (const db::DbError& e) {
        // Without it the searches still work; they read every row.
        db::logError(lcData(), e, u"trigram indexes for the quick search", QtWarningMsg);
        return false;
    }
}

} // namespace

void addListIndexes(db::Connection& connection)
{
    // Only PostgreSQL gets these indexes; other backends return at once.
    if (connection.backend() != db::Backend::Postgres)
        return;
    const bool trigrams = createTrigramExtension(connection);
    QSet<QString> present;
    db::RowStore rows;
    // 'sets' is lower case because PostgreSQL stores the unquoted SETs that way; the names read
    // back are lowered too before comparing.
    connection.fetch(u"select indexname from pg_indexes where schemaname = current_schema() "
                     "and tablename = 'sets'"_s,
                     {}, rows);
    for (int r = 0; r < rows.rowCount(); ++r)
        present.insert(QString::fromUtf8(rows.bytes(r, 0)).toLower());
    QStringList missing;
    for (const ServerIndex& index : postgresListIndexes(trigrams)) {
        // Only indexes missing by name are created, so a run after a complete one creates nothing.
        if (!present.contains(index.name))
            missing.append(index.sql);
    }
    // When nothing was created, the statistics refresh below is skipped too.
    if (missing.isEmpty())
        return;
    db::runInTransaction(connection, [&] {
        for (const QString& sql : missing)
            connection.exec(sql);
    });
    // ANALYZE refreshes the planner statistics so the new indexes are weighed on current figures.
    // It runs after the create transaction has finished.
    connection.exec(u"analyze SETs"_s);
}

void createSchema(db::Connection& connection)
{
    // citext is created before and outside the table transaction, only on PostgreSQL.
    if (connection.backend() == db::Backend::Postgres)
        connection.exec(u"create extension if not exists citext"_s);
    // Every create statement of every table runs inside one db::runInTransaction call, in
    // registerTables order; the dialect may give several statements for one table.
    db::runInTransaction(connection, [&] {
        for (const TableDef& table : registerTables()) {
            for (const QString& statement : connection.dialect().createTableSql(table))
                connection.exec(statement);
        }
    });
}

void seedSchema(db::Connection& connection)
{
    // Everything a new register needs runs in one transaction: the admin operator, the
    // organisation row, the rights, the import columns and the grid layouts.
    db::runInTransaction(connection, [&] {
        db::Params p;
        p.set(u"name"_s, u"admin"_s);
        p.set(u"password"_s, corva::SavePass(QString()));
        p.set(u"mem"_s, u"系统管理员"_s);
        connection.exec(u"insert into OperList(F_Name,F_PassWord,F_Mem,F_Flag,F_xtFlag) "
                        "values(:name,:password,:mem,0,0)"_s,
                        p);

        // The one organisation row; every update of it has no condition, so there must be one.
        connection.exec(u"insert into SysInfo(F_Code,F_Name,F_BakPath,F_Manager,F_Phone,"
                        "F_HandPhone,F_Email,F_Homepage,F_Enroler,F_Mem) "
                        "values('','','','','','','','','','')"_s);

        for (const RightEntry& right : rightCatalogue()) {
            // The same Params object is reused, so it is cleared before each row to drop the
            // previous row's values.
            p.clear();
            p.set(u"code"_s, right.code);
            p.set(u"name"_s, right.name);
            connection.exec(u"insert into Limits(F_code,F_name,F_flag) values(:code,:name,1)"_s, p);
        }

        for (const ImportColumn& column : importColumns()) {
            p.clear();
            p.set(u"field"_s, column.field);
            p.set(u"title"_s, column.title);
            connection.exec(u"insert into cfg_import(F_tablename,F_iFlag,S_Field,F_FieldName,"
                            "F_Field) values('sets',1,:field,:title,:title)"_s,
                            p);
        }

        seedGridLayouts(connection);
    });
}

void upgradeSchema(db::Connection& connection)
{
    // Grid formats and row versions change together, and both skip what is already done, so a
    // second run changes nothing in them.
    db::runInTransaction(connection, [&] {
        upgradeGridLayouts(connection);
        addRowVersions(connection);
    });
    // Called after the transaction closes, since addListIndexes runs its own transaction and then
    // an ANALYZE.
    addListIndexes(connection);
}

bool hasRegisterTables(db::Connection& connection)
{
    QStringList quoted;
    for (const TableDef& table : registerTables()) {
        // PostgreSQL folds unquoted names to lower case, so that is how it lists them.
        const QString name =
            connection.backend() == db::Backend::Postgres ? table.name.toLower() : table.name;
        // On SQL Server each name becomes object_id('name'), which is null for a missing table and
        // so matches no object. The other backends compare quoted names, such as 'sets','t_setrec'
        // on PostgreSQL.
        quoted.append(connection.backend() == db::Backend::SqlServer
                          ? u"object_id('"_s + name + u"')"_s
                          : u"'"_s + name + u"'"_s);
    }
    // The result is true as soon as any one register table exists, not only when all of them do.
    const QString list = quoted.join(u',');
    switch (connection.backend()) {
    case db::Backend::Sqlite:
        // SQLite compares names with collate nocase, so a table stored with different letter case
        // still counts.
        return countOf(connection, u"select count(*) from sqlite_master where type = 'table' "
                                   "and name collate nocase in ("_s
                                       + list + u')')
               > 0;
    case db::Backend::Postgres:
        return countOf(connection, u"select count(*) from information_schema.tables "
                                   "where table_schema = current_schema() and table_name in ("_s
                                       + list + u')')
               > 0;
    case db::Backend::SqlServer:
        return countOf(connection,
                       u"select count(*) from sys.objects where object_id in ("_s + list + u')')
               > 0;
    }
    // Reached only for a backend that none of the cases names.
    return false;
}

void dropSchema(db::Connection& connection)
{
    db::runInTransaction(connection, [&] {
        // Drops every register table inside one transaction, in the order they were created.
        for (const TableDef& table : registerTables())
            connection.exec(connection.dialect().dropTableSql(table.name));
    });
}

} // namespace data
