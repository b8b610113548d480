#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <memory>

namespace data {
class TdmData;
}
namespace reg {
class TFrmMain;
}

// The pictures page of the main window: the thumbnails of the current equipment, the picture
// commands, the rows they act on when a picture cannot be shown, and failures that must say so.
class TstPictures : public QObject
{
    Q_OBJECT
public:
    TstPictures();
    ~TstPictures() override;

private Q_SLOTS:
    void init();
    void cleanup();
    void thumbnails();
    void followsEquipment();
    void itemRowStep_data();
    void itemRowStep();
    void addPicture_data();
    void addPicture();
    void addFails_data();
    void addFails();
    void rename_data();
    void rename();
    void viewer_data();
    void viewer();
    void refusals_data();
    void refusals();

private:
    qint64 addEquipment(const QString& code);
    qint64 addPictureRow(qint64 mainId, const QString& name, const QString& ext,
                         const QByteArray& image);
    std::unique_ptr<reg::TFrmMain> showPicturesPage();
    QString writeFile(const QString& name, const QByteArray& bytes);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
    qint64 m_pump = 0;  // the first equipment, current when the window opens
    qint64 m_valve = 0; // the second one
};
