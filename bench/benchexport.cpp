/*
 * Times the program's grid export of the main list to an xlsx workbook against a floor that writes
 * the same cells through bare libxlsxwriter. The export runs once first, and its file is read back
 * into a FloorSheet: cells, per-column number formats and texts, all prepared in advance so
 * writeFloor times only the library's work. The two writers then alternate seven times, each run
 * measured in this thread's processor time by cpuMs, and the two medians are printed.
 */
#include "benchexport.h"

#include "benchserver.h"
#include "benchtiming.h"
#include "dataset.h"
#include "gridexport.h"
#include "gridlayout.h"
#include "workbookreader.h"

#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <xlsxwriter/format.h>
#include <xlsxwriter/workbook.h>
#include <xlsxwriter/worksheet.h>

namespace bench {

namespace {

double cpuMs(const std::function<void()>& work)
{
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
    // Seconds and nanoseconds are subtracted apart, so a negative nanosecond part is still right:
    // 1.9 s to 2.1 s gives 1000 + (-800) = 200 ms.
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

// One cell as the floor writes it: prepared beforehand, so only libxlsxwriter's work is timed.
struct FloorCell
{
    sheet::CellKind kind;
    std::size_t text = 0; // offset of the NUL-terminated UTF-8 text in FloorSheet::texts
    double number = 0;
    lxw_datetime when{};
};

struct FloorSheet
{
    QList<QByteArray> captions;
    QList<QByteArray> formats; // per column
    std::vector<std::vector<FloorCell>> rows;
    QByteArray texts; // all texts, one after the other, each ending in NUL
};

// The cells the export wrote, read back: the floor writes exactly these.
bool floorCells(const QString& file, const QString& title, const QList<grid::GridColumn>& columns,
                FloorSheet& floor)
{
    sheet::WorkbookReader reader;
    sheet::Worksheet written;
    if (!reader.open(file) || !reader.readSheet(title, written))
        return false;
    for (const grid::GridColumn& c : columns) {
        floor.captions.append(c.caption.toUtf8());
        // A column without a display format gets "@", the text format.
        floor.formats.append(c.displayFormat.trimmed().isEmpty() ? QByteArray("@")
                                                                 : c.displayFormat.toUtf8());
    }
    for (const QList<sheet::Cell>& row : std::as_const(written.rows)) {
        std::vector<FloorCell> cells;
        for (const sheet::Cell& cell : row) {
            // Only the kind is set here; the fields the kind does not use keep their defaults.
            FloorCell f{cell.kind};
            if (cell.kind == sheet::CellKind::Number) {
                f.number = cell.value.toDouble();
            } else if (cell.kind == sheet::CellKind::Date) {
                const QDateTime d = cell.value.toDateTime();
                // Seconds are kept as a whole number, so any fraction of a second is dropped.
                f.when = {d.date().year(), d.date().month(),  d.date().day(),
                          d.time().hour(), d.time().minute(), double(d.time().second())};
            } else {
                // The offset is taken before the append: a first text "ab" gets offset 0 and takes
                // three bytes with its NUL, so the next text starts at 3.
                f.text = std::size_t(floor.texts.size());
                floor.texts.append(cell.text().toUtf8()).append('\0');
            }
            cells.push_back(f);
        }
        floor.rows.push_back(std::move(cells));
    }
    return true;
}

void writeFloor(const FloorSheet& floor, const QByteArray& file, const QByteArray& title)
{
    lxw_workbook* book = workbook_new(file.constData());
    lxw_worksheet* ws = workbook_add_worksheet(book, title.constData());
    std::vector<lxw_format*> formats;
    QHash<QByteArray, lxw_format*> byCode; // one format object per code, as the export makes
    for (const QByteArray& code : floor.formats) {
        // The hash slot is taken by reference, so a new code's format is made once and every later
        // column with that code reuses it.
        lxw_format*& format = byCode[code];
        if (!format) {
            format = workbook_add_format(book);
            format_set_num_format(format, code.constData());
        }
        formats.push_back(format);
    }
    for (int c = 0; c < floor.captions.size(); ++c) {
        // Captions fill row 0 and each column gets width 12; data rows start at row 1.
        worksheet_write_string(ws, 0, lxw_col_t(c), floor.captions[c].constData(), nullptr);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
    }
    for (std::size_t r = 0; r < floor.rows.size(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        const std::vector<FloorCell>& cells = floor.rows[r];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const FloorCell& cell = cells[c];
            // formats holds one entry per caption column and is indexed by the cell's column.
            lxw_format* format = formats[c];
            switch (cell.kind) {
            case sheet::CellKind::Empty:
                worksheet_write_blank(ws, row, lxw_col_t(c), format);
                break;
            case sheet::CellKind::Number:
                worksheet_write_number(ws, row, lxw_col_t(c), cell.number, format);
                break;
            case sheet::CellKind::Date:
                worksheet_write_datetime(ws, row, lxw_col_t(c),
                                         const_cast<lxw_datetime*>(&cell.when), format);
                break;
            // Text and any other kind are written as strings, read from the shared texts buffer at
            // the cell's offset.
            default:
                worksheet_write_string(ws, row, lxw_col_t(c), floor.texts.constData() + cell.text,
                                       format);
                break;
            }
        }
    }
    // Closing writes the file and frees the workbook.
    workbook_close(book);
}

} // namespace

bool benchExport(const db::ConnectionSettings& settings, const QString& label)
{
    db::Connection connection;
    connection.open(settings);
    db::Dataset rows(&connection);
    rows.setSql(QStringLiteral(
        "select * from Sets where (1=1) and isNull(F_useFlag,0) = 0  order by F_code"));
    rows.open();
    const QList<grid::GridColumn> columns = data::designedGridColumns(QStringLiteral("setmain"));
    const QString title = QStringLiteral("设备管理资料");

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    const QString error = data::WriteGridWorkbook(columns, &rows, title, ours);
    FloorSheet floor;
    // The read-back must yield one row per record of the list, or the export is counted as failed.
    if (!error.isEmpty() || !floorCells(ours, title, columns, floor)
        || int(floor.rows.size()) != rows.recordCount()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        return false;
    }
    const QByteArray floorFile = dir.filePath(QStringLiteral("floor.xlsx")).toUtf8();
    // The two take turns and are timed in processor time of this thread: both are bound by the
    // processor (compressing the file), and other programs on a busy machine then skew neither.
    std::vector<double> oursTimes;
    std::vector<double> floorTimes;
    for (int i = 0; i < 7; ++i) {
        // Both writers overwrite the same file on every turn.
        oursTimes.push_back(cpuMs([&] { data::WriteGridWorkbook(columns, &rows, title, ours); }));
        floorTimes.push_back(cpuMs([&] { writeFloor(floor, floorFile, title.toUtf8()); }));
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(floorTimes.begin(), floorTimes.end());
    // Seven sorted times put the median at index 3.
    const double oursMs = oursTimes[oursTimes.size() / 2];
    const double floorMs = floorTimes[floorTimes.size() / 2];
    printLine(QStringLiteral("export %1 %2 (%3 rows x %4 columns, processor time)")
                  .arg(label, backendLabel(settings))
                  .arg(rows.recordCount())
                  .arg(columns.size()),
              oursMs, "ms", floorMs);
    return true;
}

} // namespace bench
