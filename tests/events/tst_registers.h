#pragma once

#include "eventfixture.h"

#include <QObject>

// The registers: the list with its filters, the list page, edit on an empty list, delete with
// its question, the navigation buttons, the keys, title sorting and the main window's commands.
class TstRegisters : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void filters_data();
    void filters();
    void listPage();
    void editOnEmptyList();
    void deleteAsks_data();
    void deleteAsks();
    void navigation();
    void keys();
    void titleSort();
    void printCommands();
    void mainWindowOpens_data();
    void mainWindowOpens();

private:
    eventtest::Fixture m_fx;
};
