#pragma once

#include <QObject>

// Reading .xls and .xlsx workbooks written by other programs, and the files that are none.
class TstReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsBothFormats_data();
    void readsBothFormats();
    void headingOnlyAndEmptySheets_data();
    void headingOnlyAndEmptySheets();
    void handWrittenParts();
    void refusedFiles_data();
    void refusedFiles();
    void sheetsTooLargeToHold_data();
    void sheetsTooLargeToHold();
};
