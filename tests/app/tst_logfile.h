#pragma once

#include <QObject>

// The log file: where it lies, what a line holds, rotation at its size limit, a folder that
// cannot be written, and the messages still reaching the earlier handler.
class TstLogFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void pathRule_data();
    void pathRule();
    void lineHoldsTimeLevelAndCategory();
    void rotatesAtSizeLimit();
    void unwritableFolder();
    void dbErrorLine_data();
    void dbErrorLine();
};
