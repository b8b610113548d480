#pragma once

#include <QObject>
#include <QTemporaryDir>

#include <memory>

namespace db {
class Connection;
class Dataset;
} // namespace db

// Printing a grid without a template: page layout, page breaks, the print settings and the
// statistics-period text.
class TstGridPrint : public QObject
{
    Q_OBJECT
public:
    TstGridPrint();
    ~TstGridPrint() override;

private Q_SLOTS:
    void init();
    void cleanup();

    void onePage();
    void pageBreaks();
    void rowStretch();
    void settingsKeptBetweenPrints();
    void statPeriodText_data();
    void statPeriodText();
    void previewAndPdf();

private:
    void fill(int rows, const QString& longName = QString());

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<db::Connection> m_conn;
    std::unique_ptr<db::Dataset> m_rows;
};
