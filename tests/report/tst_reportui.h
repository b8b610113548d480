#pragma once

#include <QObject>

// The preview and the designer, driven through their handlers and the mouse.
class TstReportUi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void previewNavigationAndZoom();
    void previewExports();
    void previewShowsWhatTheDatabaseRefused();
    void designerMoveResizeAndUndo();
    void designerEditsAndSaves();
    void designerSaveFailureIsShown();
    void designerRepairsDamagedTemplate();
    void designerSelectionFollowsRemovals_data();
    void designerSelectionFollowsRemovals();
    void designerDropsEditOfRemovedObject();
};
