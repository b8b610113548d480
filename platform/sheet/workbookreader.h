#pragma once
// Reading the worksheets of a spreadsheet file (.xls or .xlsx): their names, and one worksheet
// as rows under the column names of its first row.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace sheet {

/// What a cell holds. Dates and times are told apart from numbers by the cell's number format.
enum class CellKind { Empty, Text, Number, Boolean, Date, Time, Error };

/// One cell as read: its kind, its value (QString, double, bool, QDateTime, QTime) and, where the
/// file keeps it, its number-format code ("@", "0.00", "yyyy-mm-dd"; empty for the general one).
struct Cell
{
    CellKind kind = CellKind::Empty;
    QVariant value;
    QString numberFormat;

    bool isEmpty() const { return kind == CellKind::Empty; }
    /// The cell as text: numbers in their shortest form without exponent ("12", "0.0001"),
    /// dates "yyyy-MM-dd" (with " hh:mm:ss" when the time is not midnight), times "hh:mm:ss",
    /// booleans "TRUE"/"FALSE", errors as the spreadsheet shows them ("#N/A"), empty cells as
    /// empty text.
    QString text() const;
};

/// A worksheet: the texts of its first row as column names (as they are, empty and repeated ones
/// included), then the following rows in order, each as wide as the widest row.
struct Worksheet
{
    QString name;
    QStringList columnNames;
    QList<QList<Cell>> rows;
};

enum class ReadError {
    None,
    FileNotFound,
    NotAWorkbook, // neither an .xls nor an .xlsx workbook
    Encrypted,    // protected by a password
    Damaged,      // cut short or otherwise unreadable
    Unsupported,  // a valid workbook holding what the reader cannot read (.xls: very long texts)
    NoSuchSheet,
    EmptySheet, // no cell holds anything, not even a column name
    TooLarge,   // the worksheet spans more than MaxSheetCells cells
};

/// The most cells a worksheet may span, its rows times the width of its widest row: ten million,
/// some 600 MB once read. A small file can claim far more (a cell in the last row and column,
/// or a zip that inflates a thousandfold); it is refused instead of filling the memory.
inline constexpr qint64 MaxSheetCells = 10'000'000;

class WorkbookSource;

/// Opens a workbook and reads its worksheets. The format comes from the file's content, not its
/// name. Failures are results: false, with error() and errorText() saying why.
class WorkbookReader
{
public:
    WorkbookReader();
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader&) = delete;
    WorkbookReader& operator=(const WorkbookReader&) = delete;

    bool open(const QString& path);
    void close();

    /// The worksheet names in the workbook's order.
    QStringList sheetNames() const;
    bool readSheet(const QString& name, Worksheet& sheet);

    ReadError error() const { return m_error; }
    QString errorText() const;

private:
    bool fail(ReadError error);

    std::unique_ptr<WorkbookSource> m_source;
    QString m_path;
    ReadError m_error = ReadError::None;
};

} // namespace sheet
