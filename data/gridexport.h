#pragma once
// Handing a list grid to the spreadsheet program: its rows written to an .xlsx file, which the
// desktop then opens.

#include "gridcolumn.h"

#include <QList>
#include <QString>

#include <functional>

namespace db {
class Dataset;
}
namespace grid {
class DBGridEh;
}

namespace data {

/// Called now and then with the number of rows written so far.
using ExportProgress = std::function<void(int rowsWritten)>;

/// Writes an .xlsx file with one worksheet named after the title: row 1 holds the captions of
/// all columns (hidden ones too), then one row per row of the dataset in its present order.
/// Columns without display format are text ("@", so codes keep their leading zeros); the others
/// get their display format, and their values are written as numbers or dates where they read
/// as such. The empty date gives an empty cell. The dataset's current row does not move.
/// Returns the error text, empty on success.
QString WriteGridWorkbook(const QList<grid::GridColumn>& columns, const db::Dataset* rows,
                          const QString& sheetTitle, const QString& path,
                          const ExportProgress& progress = {});

/// The file name offered for a title: the title with the characters file names refuse replaced,
/// and ".xlsx".
QString ExportFileName(const QString& sheetTitle);

/// The export command of the list windows: asks where to save (the title as the file name),
/// writes the grid's rows with a progress dialog for long lists, makes the first row current,
/// and with `visible` opens the file with the desktop's spreadsheet program. A cancelled
/// question does nothing; a file that cannot be written shows why.
void ExportGridToExcel(grid::DBGridEh* grid, const QString& sheetTitle, bool visible = true);

} // namespace data
