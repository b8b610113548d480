/*
 * Declares the file-dialog test, one private slot the Qt test runner calls.
 */
#pragma once
#include <QObject>

class TstFileDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void filesAreDescribedByTheirNames();
};
