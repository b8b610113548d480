#pragma once

#include <QObject>

// The picture pieces that need no database: where a picture lands on its thumbnail and the
// frames drawn around it, how extensions are read, the viewer's zoom, keys, loading and export,
// and the name dialog.
class TstThumbnails : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void frames();
    void kinds_data();
    void kinds();
    void names_data();
    void names();
    void unreadableBytes_data();
    void unreadableBytes();
    void zoom();
    void viewerKeys();
    void viewerLoad();
    void largePictures_data();
    void largePictures();
    void exportFile_data();
    void exportFile();
    void nameDialog();
};
