#pragma once
// The three kinds of event records (maintenance, transfer, acceptance) and what their registers
// and statistics lists say about each: tables, columns, texts, templates and grid names.

#include <QList>
#include <QString>

namespace events {

enum class EventKind { Maintenance = 0, Transfer = 1, Acceptance = 2 };

/// An item of a register's "查询类型：" chooser and the piece it appends before the typed text.
struct SearchColumn
{
    QString item;
    QString piece;
};

/// An item of a register's list-type box: the list page's title, the code list it shows and the
/// piece a chosen value is appended to.
struct ListType
{
    QString item;
    QString codeType;
    QString piece;
};

/// What tells the three registers apart.
struct RegisterDef
{
    QString caption;
    QString startSql;     // every statement starts with it
    QString dateColumn;   // the column of the date range
    QString deleteTable;  // the table name given to DeleteById
    QString deleteEnding; // the end of the delete question
    QString gridName;
    QString exportTitle;
    QString listTemplate;
    QString workOrderTemplate;
    QString listMenuCaption;
    QString workOrderMenuCaption;
    QList<SearchColumn> searchColumns;
    QList<ListType> listTypes;
    bool priceFooter = false; // the maintenance grid sums the repair costs
};

const RegisterDef& registerDef(EventKind kind);

/// How a criterion of a statistics list matches: a date bound, or a text piece followed by the
/// text and "%' " (whether it matches from the start or anywhere is in the piece itself).
enum class CriterionMatch { Date, Text };

/// One criterion of a statistics list, named after the control that holds it.
struct Criterion
{
    QString control;
    QString piece;
    CriterionMatch match;
    QString codeType; // the code list of a drop-down; empty for the others
};

/// What tells the three statistics lists apart.
struct StatisticsDef
{
    QString caption; // also the export title
    QString startSql;
    QString orderBy;
    QString gridName;
    QString templateFile;
    QString columnsOf;         // the register grid whose columns the list shows
    QList<Criterion> criteria; // in statement order
};

const StatisticsDef& statisticsDef(EventKind kind);

} // namespace events
