/*
 * Reads one worksheet of an Excel workbook into column names and data rows. open chooses the .xlsx
 * or .xls source from the file's first bytes and keeps it. readSheet then asks that source for a
 * sheet's cell grid, finds the heading row and the width, and moves the rows below it into the
 * result. Each failing step records a ReadError through fail, and errorText turns the last one
 * into a message naming the file.
 */
#include "workbookreader.h"

#include "workbooksource_p.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace sheet {

using namespace Qt::StringLiterals;

QString Cell::text() const
{
    switch (kind) {
    case CellKind::Empty: return QString();
    case CellKind::Number:
        // Numbers use the shortest digits that read back as the same value, in fixed notation, so
        // 0.1 gives "0.1" and 1e20 gives twenty-one digits.
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case CellKind::Boolean: return value.toBool() ? u"TRUE"_s : u"FALSE"_s;
    case CellKind::Date: {
        const QDateTime when = value.toDateTime();
        // A date at exactly midnight shows as a date only; any other time adds hh:mm:ss.
        return when.time() == QTime(0, 0) ? when.date().toString(u"yyyy-MM-dd"_s)
                                          : when.toString(u"yyyy-MM-dd hh:mm:ss"_s);
    }
    case CellKind::Time: return value.toTime().toString(u"hh:mm:ss"_s);
    case CellKind::Text:
    case CellKind::Error: break;
    }
    // Text cells, error cells and any kind not handled above show the stored value as a string.
    return value.toString();
}

WorkbookReader::WorkbookReader() = default;
WorkbookReader::~WorkbookReader() = default;

bool WorkbookReader::fail(ReadError error)
{
    m_error = error;
    return false;
}

bool WorkbookReader::open(const QString& path)
{
    // Dropping the previous source first means that after a failed open, no earlier workbook stays
    // readable.
    close();
    m_path = path;
    QFile file(path);
    if (!QFileInfo(path).isFile())
        return fail(ReadError::FileNotFound);
    // A file that exists but cannot be opened for reading is reported as damaged.
    if (!file.open(QIODevice::ReadOnly))
        return fail(ReadError::Damaged);
    // Only the first eight bytes are read, and the file is closed before the chosen source reopens
    // it by path.
    const QByteArray magic = file.read(8);
    file.close();
    ReadError error = ReadError::None;
    if (magic.startsWith("PK\x03\x04"))
        m_source = openXlsx(path, error);
    else if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        m_source = openXls(path, error); // also tells a password-protected .xlsx, kept in OLE
    else
        error = ReadError::NotAWorkbook;
    // On any failure m_source stays empty, and fail records the error set by the opener or by the
    // signature test.
    if (!m_source)
        return fail(error);
    return true;
}

void WorkbookReader::close()
{
    m_source.reset();
    m_error = ReadError::None;
}

QStringList WorkbookReader::sheetNames() const
{
    return m_source ? m_source->sheetNames() : QStringList();
}

bool WorkbookReader::readSheet(const QString& name, Worksheet& sheet)
{
    // The output is reset first, so it is empty after every failure.
    sheet = Worksheet();
    // With no open source the name list is empty, so this path fails with NoSuchSheet before
    // m_source is used.
    const int index = int(sheetNames().indexOf(name));
    if (index < 0)
        return fail(ReadError::NoSuchSheet);
    CellGrid cells;
    const ReadError error = m_source->readCells(index, cells);
    if (error != ReadError::None)
        return fail(error);

    // The heading row is the first row that holds anything; the width is that of the widest row
    // up to its last non-empty cell.
    qsizetype first = -1;
    qsizetype width = 0;
    for (qsizetype r = 0; r < cells.size(); ++r) {
        const QList<Cell>& row = cells.at(r);
        // Each row is scanned from its end back to its last non-empty cell. Example: row 0 is
        // empty, row 1 ends at column 3 and row 2 at column 5, which gives first 1 and width 5.
        for (qsizetype c = row.size() - 1; c >= 0; --c) {
            if (!row.at(c).isEmpty()) {
                width = std::max(width, c + 1);
                if (first < 0)
                    first = r;
                break;
            }
        }
    }
    if (first < 0)
        return fail(ReadError::EmptySheet);
    // The heading row counts toward the limit: 10 rows from first at width 5 make 50 cells.
    if (qint64(cells.size() - first) * width > MaxSheetCells)
        return fail(ReadError::TooLarge);

    sheet.name = name;
    for (qsizetype c = 0; c < width; ++c) {
        const QList<Cell>& heading = cells.at(first);
        // A heading row shorter than width gives empty names for the missing columns.
        sheet.columnNames.append(c < heading.size() ? heading.at(c).text() : QString());
    }
    sheet.rows.reserve(cells.size() - first - 1);
    for (qsizetype r = first + 1; r < cells.size(); ++r) {
        QList<Cell> row = std::move(cells[r]);
        // Width comes from the widest row, so trimming drops only empty cells, and padding makes
        // every row exactly width long.
        row.resize(width);
        sheet.rows.append(std::move(row));
    }
    // A successful read clears any error left by an earlier failure.
    m_error = ReadError::None;
    return true;
}

QString WorkbookReader::errorText() const
{
    switch (m_error) {
    case ReadError::None: return QString();
    case ReadError::FileNotFound: return u"文件“%1”不存在。"_s.arg(m_path);
    case ReadError::NotAWorkbook: return u"文件“%1”不是 Excel 工作簿。"_s.arg(m_path);
    case ReadError::Encrypted:
        return u"工作簿“%1”设有密码保护，请先在 Excel 中取消密码再导入。"_s.arg(m_path);
    case ReadError::Damaged: return u"工作簿“%1”不完整或已损坏，无法读取。"_s.arg(m_path);
    case ReadError::Unsupported:
        return u"工作簿“%1”中有无法读取的内容（例如超长的文本），请在 Excel 中另存为 .xlsx 格式后再试。"_s
            .arg(m_path);
    case ReadError::NoSuchSheet: return u"工作簿“%1”中没有这个工作表。"_s.arg(m_path);
    case ReadError::EmptySheet: return u"工作表是空的。"_s;
    case ReadError::TooLarge:
        return u"工作簿“%1”中的工作表太大（超过 %2 万个单元格），无法读取，请删去多余的行和列后再试。"_s
            .arg(m_path)
            .arg(MaxSheetCells / 10000);
    }
    return QString();
}

} // namespace sheet
