#pragma once

#include <QObject>

// The template model and its file, memo expressions and Code 128.
class TstReportEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expressions_data();
    void expressions();
    void code128_data();
    void code128();
    void roundTripKeepsHostileTexts();
    void missingTemplateIsSilent();
    void damagedTemplateLoadsWhatItCan();
    void unknownPartsAreKeptOnSave();
    void failedSaveKeepsOldFile();
    void setMemoText();
};
