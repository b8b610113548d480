#pragma once

#include <QObject>

// The layout engine over datasets: groups and sums, page breaks and numbers, detail rows,
// bindings to queries, objects other than memos, and the exports of prepared pages.
class TstReportLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void groupsWithSums();
    void pageBreaksAndNumbers();
    void pageBandsSeeTheRowsOfTheirPage_data();
    void pageBandsSeeTheRowsOfTheirPage();
    void detailRowsFollowTheirMaster();
    void masterBandOfTheCurrentRow();
    void unknownDatasetGivesNoRows();
    void queryBindingEndsWithItsQuery();
    void barcodeCheckBoxAndPicture();
    void textExports();
    void pictureAndPdfExports();
};
