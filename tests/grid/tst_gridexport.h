#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace data {
class TdmData;
}
namespace db {
class Dataset;
}
namespace grid {
class DBGridEh;
}

// The grid export: the written workbook read back, the save question and its failures.
class TstGridExport : public QObject
{
    Q_OBJECT
public:
    TstGridExport();
    ~TstGridExport() override;

private Q_SLOTS:
    void init();
    void cleanup();

    void writesEveryRowAndColumn();
    void emptyList();
    void cancelledQuestion();
    void unwritableFile();
    void offeredFileName_data();
    void offeredFileName();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
    std::unique_ptr<db::Dataset> m_rows;
    std::unique_ptr<grid::DBGridEh> m_grid;
};
