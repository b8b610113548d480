#pragma once
// The file formats behind WorkbookReader: each lists its worksheets and reads one as a grid of
// cells, row 0 being the worksheet's first row.

#include "workbookreader.h"

namespace sheet {

using CellGrid = QList<QList<Cell>>;

class WorkbookSource
{
public:
    virtual ~WorkbookSource() = default;
    virtual QStringList sheetNames() const = 0;
    /// Fills `cells` with the rows of the worksheet at `index`; a row may be shorter than others
    /// and end before its last empty cells. ReadError::None on success.
    virtual ReadError readCells(int index, CellGrid& cells) = 0;
};

/// An .xls workbook (FreeXL); nullptr with `error` set when it cannot be opened.
std::unique_ptr<WorkbookSource> openXls(const QString& path, ReadError& error);
/// An .xlsx workbook (a zip of XML parts); nullptr with `error` set when it cannot be opened.
std::unique_ptr<WorkbookSource> openXlsx(const QString& path, ReadError& error);

} // namespace sheet
