#include "benchexport.h"

#include "benchtiming.h"
#include "dataset.h"
#include "gridexport.h"
#include "gridlayout.h"
#include "workbookreader.h"

#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include <xlsxwriter/format.h>
#include <xlsxwriter/workbook.h>
#include <xlsxwriter/worksheet.h>

namespace bench {

namespace {

// One cell as the floor writes it: prepared beforehand, so only libxlsxwriter's work is timed.
struct FloorCell
{
    sheet::CellKind kind;
    QByteArray text;
    double number = 0;
    lxw_datetime when{};
};

struct FloorSheet
{
    QList<QByteArray> captions;
    QList<QByteArray> formats; // per column
    std::vector<std::vector<FloorCell>> rows;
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
        floor.formats.append(c.displayFormat.trimmed().isEmpty() ? QByteArray("@")
                                                                 : c.displayFormat.toUtf8());
    }
    for (const QList<sheet::Cell>& row : std::as_const(written.rows)) {
        std::vector<FloorCell> cells;
        for (const sheet::Cell& cell : row) {
            FloorCell f{cell.kind, {}};
            if (cell.kind == sheet::CellKind::Number) {
                f.number = cell.value.toDouble();
            } else if (cell.kind == sheet::CellKind::Date) {
                const QDateTime d = cell.value.toDateTime();
                f.when = {d.date().year(), d.date().month(), d.date().day(),
                          d.time().hour(), d.time().minute(), double(d.time().second())};
            } else {
                f.text = cell.text().toUtf8();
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
    for (const QByteArray& code : floor.formats) {
        formats.push_back(workbook_add_format(book));
        format_set_num_format(formats.back(), code.constData());
    }
    for (int c = 0; c < floor.captions.size(); ++c) {
        worksheet_write_string(ws, 0, lxw_col_t(c), floor.captions[c].constData(), nullptr);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 12, nullptr);
    }
    for (std::size_t r = 0; r < floor.rows.size(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        const std::vector<FloorCell>& cells = floor.rows[r];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const FloorCell& cell = cells[c];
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
            default:
                worksheet_write_string(ws, row, lxw_col_t(c), cell.text.constData(), format);
                break;
            }
        }
    }
    workbook_close(book);
}

} // namespace

bool benchExport(const QString& path, const QString& label)
{
    db::Connection connection;
    db::ConnectionSettings settings;
    settings.database = path;
    connection.open(settings);
    db::Dataset rows(&connection);
    rows.setSql(QStringLiteral(
        "select * from Sets where (1=1) and isNull(F_useFlag,0) = 0  order by F_code"));
    rows.open();
    const QList<grid::GridColumn> columns = data::designedGridColumns(QStringLiteral("setmain"));
    const QString title = QStringLiteral("设备管理资料");

    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.xlsx"));
    QString error;
    const double oursMs =
        medianMs([&] { error = data::WriteGridWorkbook(columns, &rows, title, ours); }, 5);
    FloorSheet floor;
    if (!error.isEmpty() || !floorCells(ours, title, columns, floor)
        || int(floor.rows.size()) != rows.recordCount()) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        return false;
    }
    const QByteArray floorFile = dir.filePath(QStringLiteral("floor.xlsx")).toUtf8();
    const double floorMs = medianMs([&] { writeFloor(floor, floorFile, title.toUtf8()); }, 5);
    printLine(QStringLiteral("export %1 (%2 rows x %3 columns)")
                  .arg(label)
                  .arg(rows.recordCount())
                  .arg(columns.size()),
              oursMs, "ms", floorMs);
    return true;
}

} // namespace bench
