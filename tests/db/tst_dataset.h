/*
 * Declares a Qt Test class whose private slots the test runner calls as test functions. init() and
 * cleanup() run around each test, so every test gets its own m_dir and m_conn. Each slot ending in
 * _data supplies rows to the slot of the same name without that suffix.
 */
#pragma once
#include "connection.h"

#include <QObject>
#include <QTemporaryDir>
#include <memory>

class TstDataset : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void valuesRoundTrip();
    void navigationAndSignals();
    void sortAndLocate();
    void editAndPost();
    void masterLink();
    void textWidthEnforced_data();
    void textWidthEnforced();
    void textComparesWithoutCase();
    void hostileValuesStayInTheirLiteral_data();
    void hostileValuesStayInTheirLiteral();
    void likePatterns_data();
    void likePatterns();
    void identityNeverReused();
    void rollbackUndoes();
    void execEachRunsEveryRow();
    void insertRowsInBatches();
    void errorNamesStatement_data();
    void errorNamesStatement();
    void modelOverDataset();
    void lostServerComesBack();
    void streamedResultsOnPostgres();

private:
    void insertItem(const QString& code, const QString& name, double value);
    QTemporaryDir m_dir;
    /* Members are destroyed in reverse order of declaration, so the connection is destroyed before
       the temporary directory. */
    std::unique_ptr<db::Connection> m_conn;
};
