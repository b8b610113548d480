#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace data {
class TdmData;
}

// The statistics analysis: its statements, the groups and totals it finds on a small register,
// what starts a run, the chart beside an empty result, and its three prints.
class TstStatistics : public QObject
{
    Q_OBJECT
public:
    TstStatistics();
    ~TstStatistics() override;

private Q_SLOTS:
    void init();
    void cleanup();

    void statements_data();
    void statements();
    void groups_data();
    void groups();
    void runTriggers();
    void footerTotals();
    void regroupingRetitles();
    void emptyResultEmptiesChart();
    void legendNamesEveryGroup();
    void printsThePageShown();
    void templatePrint();
    void templateMissing();
    void opening();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};
