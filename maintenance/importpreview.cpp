/*
 * Holds the rows an import will insert. reset builds one column per mapping field, fill converts
 * each worksheet row through the mapping, and the grid edits cells through setColumnText.
 * InsertPreviewRows writes the columns marked written in batched multi-row inserts. feedsFrom
 * pairs each mapped column with one worksheet column; fill and badCells both use it, so they agree
 * on which headings are missing or repeated. m_sheetRows keeps each row's worksheet row number
 * parallel to m_rows, and fill and removeRowList change both together. WorksheetModel shows a
 * worksheet read-only, through a pointer it does not own.
 */
#include "importpreview.h"

#include "connection.h"
#include "transaction.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace maint {

namespace {

// SQL Server takes at most 2100 parameters and 1000 rows of values per statement; fewer, larger
// statements make the insert cheap on every backend.
constexpr int MaxParameters = 2000;
constexpr int MaxRowsPerInsert = 1000;

} // namespace

ImportPreview::ImportPreview(QObject* parent) : QAbstractTableModel(parent) {}

// A column starts as written only when its field has a heading. Rows are dropped, so the preview
// is empty until fill runs.
void ImportPreview::reset(const QString& targetTable, const QList<ImportField>& mapping)
{
    beginResetModel();
    m_table = targetTable;
    m_columns.clear();
    for (const ImportField& field : mapping) {
        m_columns.append({maint::targetColumn(targetTable, field.targetField), field.displayName,
                          field.sheetColumn, !field.sheetColumn.isEmpty()});
    }
    m_rows.clear();
    m_sheetRows.clear();
    m_complete = true;
    endResetModel();
}

FillOutcome ImportPreview::fill(const sheet::Worksheet& sheet,
                                const std::function<void(int row)>& progress)
{
    beginResetModel();
    m_rows.clear();
    m_sheetRows.clear();
    m_complete = true;
    FillOutcome outcome;
    // A missing or repeated heading stops the fill before any row is read, and the outcome names
    // that heading.
    const QList<Feed> feeds = feedsFrom(sheet);
    for (const Feed& feed : feeds) {
        if (feed.sheetColumn < 0) {
            outcome = {false, m_columns[feed.column].sheetColumn};
            break;
        }
    }
    // With no mapped heading nothing is read, and the preview stays empty but complete.
    if (outcome.ok && !feeds.isEmpty()) {
        m_rows.reserve(std::size_t(sheet.rows.size()));
        // The first refused cell stops the fill: earlier rows stay, the failing row is not added,
        // and m_complete turns false.
        for (qsizetype r = 0; r < sheet.rows.size() && outcome.ok; ++r) {
            QList<QVariant> row(m_columns.size());
            for (const Feed& feed : feeds) {
                const int c = feed.column;
                const std::optional<QVariant> value =
                    convertCell(sheet.rows[r][feed.sheetColumn], m_columns[c].target);
                if (!value) {
                    outcome = {false, m_columns[c].sheetColumn};
                    break;
                }
                row[c] = *value;
            }
            if (outcome.ok) {
                m_rows.push_back(std::move(row));
                // Row 1 of the worksheet holds the headings, so data row 0 is sheet row 2.
                m_sheetRows.append(int(r) + 2);
            }
            // Progress counts the rows read from 1 up; after a refusal the last call is for the
            // failing row.
            if (progress)
                progress(int(r + 1));
        }
    }
    m_complete = outcome.ok;
    endResetModel();
    return outcome;
}

QList<ImportPreview::Feed> ImportPreview::feedsFrom(const sheet::Worksheet& sheet) const
{
    // Blanks around a heading are easily typed and never seen, so they do not count.
    QStringList names = importColumnNames(sheet.columnNames);
    for (QString& name : names)
        name = name.trimmed();
    QList<Feed> feeds;
    for (int c = 0; c < m_columns.size(); ++c) {
        // Matching is case-sensitive after trimming, so " Model " finds "Model" but "model" does
        // not.
        const QString heading = m_columns[c].sheetColumn.trimmed();
        if (m_columns[c].sheetColumn.isEmpty())
            continue;
        const qsizetype at = names.indexOf(heading);
        // A heading found twice maps to -1 with repeated set, so neither copy is used.
        const bool repeated = at >= 0 && names.lastIndexOf(heading) != at;
        feeds.append({c, at >= 0 && !repeated ? at : -1, repeated});
    }
    return feeds;
}

QList<BadCell> ImportPreview::badCells(const sheet::Worksheet& sheet) const
{
    QList<BadCell> bad;
    const QList<Feed> feeds = feedsFrom(sheet);
    for (const Feed& feed : feeds) {
        if (feed.sheetColumn < 0) {
            bad.append({1, m_columns[feed.column].sheetColumn, QString(),
                        feed.repeated ? u"工作表中这一列出现多次"_s : u"工作表中没有这一列"_s});
        }
    }
    // Heading problems are reported alone, at row 1, because the cell checks need every feed
    // resolved.
    if (!bad.isEmpty())
        return bad;
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
        for (const Feed& feed : feeds) {
            const int c = feed.column;
            const sheet::Cell& cell = sheet.rows[r][feed.sheetColumn];
            // Every refused cell is listed, not just the first as in fill.
            if (!convertCell(cell, m_columns[c].target))
                bad.append({int(r) + 2, m_columns[c].sheetColumn, cell.text(),
                            cellProblem(cell, m_columns[c].target)});
        }
    }
    return bad;
}

bool ImportPreview::setColumnText(const QList<int>& rows, int column, const QString& text)
{
    if (column < 0 || column >= m_columns.size())
        return false;
    // The text is converted once for the whole column; if it is refused, no row changes.
    const std::optional<QVariant> value = convertText(text, m_columns[column].target);
    if (!value)
        return false;
    // Rows out of range are skipped.
    for (int row : rows) {
        if (row < 0 || row >= rowCount())
            continue;
        m_rows[std::size_t(row)][column] = *value;
        const QModelIndex changed = index(row, column);
        Q_EMIT dataChanged(changed, changed);
    }
    // Typing into an unmapped column makes it written, so it joins the insert with the typed
    // values and NULL in its other rows.
    m_columns[column].written = true;
    return true;
}

void ImportPreview::removeRowList(QList<int> rows)
{
    // Sorting high to low and removing duplicates means each removal leaves the indexes of the
    // rows still to be removed unchanged.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= rowCount())
            continue;
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        m_sheetRows.removeAt(row);
        endRemoveRows();
    }
}

int ImportPreview::writtenColumn(const QString& field) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].written
            && m_columns[c].target.field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

QList<int> ImportPreview::insertColumns() const
{
    QList<int> columns;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].written)
            columns.append(c);
    }
    return columns;
}

QString ImportPreview::insertSql(const QList<int>& columns, int rowCount) const
{
    QStringList names;
    for (int c : columns)
        names.append(m_columns[c].target.field);
    // Placeholders are numbered across all rows: two columns and two rows give "insert into T(a,b)
    // values(:v0,:v1),(:v2,:v3)".
    QString sql = u"insert into "_s + m_table + u'(' + names.join(u',') + u") values"_s;
    int parameter = 0;
    for (int r = 0; r < rowCount; ++r) {
        sql += r == 0 ? u"("_s : u",("_s;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (c > 0)
                sql += u',';
            sql += u":v"_s + QString::number(parameter++);
        }
        sql += u')';
    }
    return sql;
}

int ImportPreview::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ImportPreview::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ImportPreview::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Cells show the text valueText gives, which setData sends back through convertText.
    return valueText(value(index.row(), index.column()));
}

bool ImportPreview::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // An edit the column refuses returns false and keeps the old value.
    return setColumnText({index.row()}, index.column(), value.toString());
}

QVariant ImportPreview::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_columns.at(section).displayName;
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ImportPreview::flags(const QModelIndex& index) const
{
    // Every cell is editable, those of unmapped columns included.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

void InsertPreviewRows(db::Connection& connection, const ImportPreview& preview)
{
    const QList<int> columns = preview.insertColumns();
    const int rows = preview.rowCount();
    // The inserts and the F_cltID update run inside one db::runInTransaction call. With no written
    // column, no rows are inserted but the update still runs.
    db::runInTransaction(connection, [&] {
        // perStatement is 2000 divided by the column count, clamped to 1..1000: 7 columns give 285
        // rows a statement, 1 column gives 1000.
        if (!columns.isEmpty()) {
            // Many rows a statement, each statement prepared once for all its runs.
            const int perStatement =
                std::clamp(MaxParameters / int(columns.size()), 1, MaxRowsPerInsert);
            auto valuesOf = [&](int first, int count) {
                QVariantList values;
                // Values go row by row and column by column, in the placeholder order of
                // insertSql.
                values.reserve(qsizetype(count) * columns.size());
                for (int r = first; r < first + count; ++r) {
                    for (int c : columns)
                        values.append(preview.value(r, c));
                }
                return values;
            };
            // For 2000 rows at 285 a statement, the prepared statement runs 7 times for 1995 rows,
            // then a second statement inserts the remaining 5.
            const int fullRuns = rows / perStatement;
            if (fullRuns > 0) {
                connection.execEach(
                    preview.insertSql(columns, perStatement), fullRuns,
                    [&](int run) { return valuesOf(run * perStatement, perStatement); });
            }
            const int rest = rows - fullRuns * perStatement;
            if (rest > 0)
                connection.execEach(preview.insertSql(columns, rest), 1,
                                    [&](int) { return valuesOf(fullRuns * perStatement, rest); });
        }
        // Imported records are filed under their own key, like records made in the editor.
        connection.exec(u"update SETs set F_cltID = F_ID where F_cltID=0"_s);
    });
}

void WorksheetModel::setSheet(const sheet::Worksheet* sheet, const QStringList& columnNames)
{
    beginResetModel();
    m_sheet = sheet;
    m_names = columnNames;
    endResetModel();
}

int WorksheetModel::rowCount(const QModelIndex& parent) const
{
    // Without a sheet the model has no rows; the sheet is not owned and must stay alive while the
    // model shows it.
    return parent.isValid() || !m_sheet ? 0 : int(m_sheet->rows.size());
}

int WorksheetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant WorksheetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    // The column count comes from the names, so each row needs at least that many cells.
    return m_sheet->rows[index.row()][index.column()].text();
}

QVariant WorksheetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_names.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace maint
