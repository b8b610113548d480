#pragma once

#include <QObject>

// The statements of the registers and the statistics lists, for tables of filters.
class TstEventSql : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void registerSql_data();
    void registerSql();
    void statisticsSql_data();
    void statisticsSql();
};
