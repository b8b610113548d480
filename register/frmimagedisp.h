#pragma once
// The picture viewer: one picture zoomed, shown full screen, exported to a
// file, or replaced by another file.

#include <QDialog>
#include <QImage>

#include <memory>

class QAction;
class QLabel;
class QMenuBar;
class QScrollArea;
class QStatusBar;
class QToolBar;

namespace Ui {
class TfrmImageDisp;
}

namespace reg {

/// A picture stretched over the whole widget; only the part that is exposed is
/// drawn, so a large picture zoomed far in costs no more than the window shows.
class PictureView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr) : QWidget(parent) {}
    void setImage(const QImage& image);
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

/// The zoom factor of a zoom index 1..15 (9 is the actual size).
double zoomFactor(int zoomIndex);
/// The name a picture is exported under: the chosen name with its last
/// extension replaced by
/// ".bmp" (bitmap) or ".jpg".
QString exportFileName(const QString& chosen, bool bitmap);

/// "图像显示": the viewer of one picture.
class TfrmImageDisp : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImageDisp(QWidget* parent = nullptr);
    ~TfrmImageDisp() override;

    QMenuBar* MainMenu1;
    QToolBar* ToolBar1;
    QScrollArea* ScrollBox1;
    QWidget* Panel1;
    PictureView* Image1;
    QStatusBar* StatusBar1;
    QAction* ActAdd;
    QAction* ActExport;
    QAction* ActClear;
    QAction* ActMax;
    QAction* ActMin;
    QAction* ActOld;
    QAction* ActFull;
    QAction* ActSave;
    QAction* ActCancel;

    /// The name of the picture shown: the given one, the path of the file loaded
    /// last, or empty after "清空".
    QString PictureName;
    /// The file loaded last with "载入" whose picture is still shown; empty
    /// otherwise.
    QString LoadedFile;
    int ZoomIndex = 9;
    bool FullScreen = false;

    /// Shows the picture under the name modally. True when closed with "保存":
    /// then `picture` is the picture shown and `resultName` is PictureName;
    /// otherwise `resultName` is `name` and `picture` stays as it was.
    bool ShowPicture(const QString& name, QImage& picture, QString& resultName);

    /// Lays the picture out at its actual size, or stretched by `factor`, centred
    /// in the picture area, and updates the status bar.
    void LayoutPicture(bool actualSize, double factor = 1.0);
    /// The status bar's panels 0 to 5.
    QLabel* StatusPanel(int index) const;

public Q_SLOTS:
    void ActAddExecute();
    void ActExportExecute();
    void ActClearExecute();
    void ActMaxExecute();
    void ActMinExecute();
    void ActOldExecute();
    void ActFullExecute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolBar();
    void createStatusBar();
    bool keyPreview(int key);
    void leaveFullScreen();
    void scroll(bool horizontal, int action);

    std::unique_ptr<Ui::TfrmImageDisp> m_ui;
    QList<QLabel*> m_panels;
};

} // namespace reg
