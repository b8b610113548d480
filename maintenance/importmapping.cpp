/*
 * Reads the cfg_import rows that map worksheet headings to columns of a target table, and presents
 * them as a two-column model. LoadImportMapping fills a plain list through the data module.
 * setFields replaces the model's list in one reset, after which the grid edits only the heading
 * column and fields() returns the edited list.
 */
#include "importmapping.h"

#include "dmdata.h"
#include "sqlquote.h"

using namespace Qt::StringLiterals;

namespace maint {

QString importMappingSql(const QString& targetTable)
{
    // The table name goes through db::sqlValue inside the quotes, and only rows with F_iFlag = 1
    // are offered.
    return u"select * from cfg_import where (F_tablename = '"_s + db::sqlValue(targetTable)
           + u"')and(F_iFlag = 1) "_s;
}

bool LoadImportMapping(const QString& targetTable, QList<ImportField>& fields)
{
    // The list is emptied first, so a failed read leaves an empty mapping beside the false result.
    fields.clear();
    db::Dataset query(&data::dmData->ADOcnn);
    if (!data::dmData->OpenQuery(importMappingSql(targetTable), query))
        return false;
    for (query.first(); !query.eof(); query.next()) {
        // Only the target column name is trimmed here; the heading stays as stored, and the
        // preview trims it when it matches it against the worksheet.
        fields.append({query.field(u"S_Field"_s).asString().trimmed(),
                       query.field(u"F_FieldName"_s).asString(),
                       query.field(u"F_Field"_s).asString()});
    }
    return true;
}

void ImportMappingModel::setFields(const QList<ImportField>& fields)
{
    beginResetModel();
    m_fields = fields;
    endResetModel();
}

int ImportMappingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_fields.size());
}

int ImportMappingModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant ImportMappingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const ImportField& field = m_fields.at(index.row());
    // Any column other than DisplayNameColumn reads as the heading; columnCount limits the model
    // to these two.
    return index.column() == DisplayNameColumn ? field.displayName : field.sheetColumn;
}

bool ImportMappingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only the heading column takes edits. Any text is stored without being checked against the
    // worksheet, and an empty text switches the field off.
    if (!index.isValid() || index.column() != SheetColumnColumn || role != Qt::EditRole)
        return false;
    m_fields[index.row()].sheetColumn = value.toString();
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant ImportMappingModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return section == DisplayNameColumn ? u"源字段名"_s : u"对应的Excel字段"_s;
}

Qt::ItemFlags ImportMappingModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == SheetColumnColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace maint
