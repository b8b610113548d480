#pragma once

#include <QObject>

// Writing .xlsx workbooks and reading them back.
class TstWriter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sheetNames_data();
    void sheetNames();
    void roundTrip();
    void unwritablePath_data();
    void unwritablePath();
};
