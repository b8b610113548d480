/*
 * Declares a Qt Test class whose private slots run as test functions; each slot with a matching
 * _data slot runs once per row that slot adds, and the others run once.
 */
#pragma once
#include <QObject>

class TstImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void convertCell_data();
    void convertCell();
    void sampleImportsWithDefaultMapping_data();
    void sampleImportsWithDefaultMapping();
    void unreadableSource_data();
    void unreadableSource();
    void badColumn_data();
    void badColumn();
    void numbersAndDatesAsText();
    void emptyPreview_data();
    void emptyPreview();
    void trailingBlankRowsDeleted();
    void bulkEditAndDelete();
    void goingBackRebuildsPreview();
    void failedImportKeepsNothingAndRetries();
    void takenOrRepeatedCodesAsked();
    void sameWorkbookTwice();
    void sampleButton();
};
