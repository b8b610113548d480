/*
 * Shows one picture in a modal viewer that can replace, export, clear and zoom it before the
 * caller takes it back. PictureView draws the image stretched to its own size, and it fills
 * Panel1, which sits in the scroll box. Zooming therefore resizes Panel1 through LayoutPicture,
 * which also writes the name, size and zoom into the status panels. ShowPicture runs the dialog
 * and, on accept, returns the current image and name. An application-wide event filter sends the
 * viewer's keys to keyPreview whichever of its controls has the focus.
 */
#include "frmimagedisp.h"
#include "ui_frmimagedisp.h"

#include "corva.h"
#include "modalrunner.h"
#include "picturestore.h"
#include "resources.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace reg {

namespace {

// The zoom steps, addressed by a 1-based ZoomIndex through zoomFactor: index 1 is 0.05, index 9 is
// 1.0, index 15 is 10.0.
constexpr double ZoomFactors[] = {0.05, 0.07, 0.1, 0.15, 0.2, 0.3, 0.5, 0.7,
                                  1.0,  1.5,  2.0, 3.0,  5.0, 7.0, 10.0};
// The index whose factor is 1.0, i.e. ZoomFactors[8].
constexpr int ActualSizeIndex = 9;
constexpr int LargestZoomIndex = 15;

// Auto-fill is needed for the widget to paint its Window colour; setting the palette alone leaves
// the background unpainted.
void setBlack(QWidget* widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

void PictureView::setImage(const QImage& image)
{
    m_image = image;
    update();
}

// Only the exposed part is drawn, mapped back into the image by the size ratio. Example: a 400x300
// image in an 800x600 view gives sx = sy = 0.5, so the exposed rectangle (100,100,200,200) draws
// the image part (50,50,100,100).
void PictureView::paintEvent(QPaintEvent* event)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    const QRectF exposed = event->rect();
    const double sx = double(m_image.width()) / width();
    const double sy = double(m_image.height()) / height();
    const QRectF source(exposed.x() * sx, exposed.y() * sy, exposed.width() * sx,
                        exposed.height() * sy);
    painter.drawImage(exposed, m_image, source);
}

double zoomFactor(int zoomIndex)
{
    // Out-of-range indexes are clamped first: 0 gives 0.05 and 20 gives 10.0, so the table is
    // never read outside its bounds.
    return ZoomFactors[std::clamp(zoomIndex, 1, LargestZoomIndex) - 1];
}

QString exportFileName(const QString& chosen, bool bitmap)
{
    const QFileInfo info(chosen);
    // The chosen extension is replaced by the one of the format: "shot.png" becomes "shot.jpg",
    // and "a.b.png" becomes "a.b.jpg" since only the last suffix goes. A name without a suffix
    // keeps its whole name.
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + (bitmap ? u".bmp"_s : u".jpg"_s));
}

TfrmImageDisp::TfrmImageDisp(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TfrmImageDisp>())
{
    // Runs before setupUi so the form's resources are there when it loads them.
    resources::init();
    m_ui->setupUi(this);
    MainMenu1 = m_ui->MainMenu1;
    ToolBar1 = m_ui->ToolBar1;
    ScrollBox1 = m_ui->ScrollBox1;
    StatusBar1 = m_ui->StatusBar1;
    ActAdd = m_ui->ActAdd;
    ActExport = m_ui->ActExport;
    ActClear = m_ui->ActClear;
    ActMax = m_ui->ActMax;
    ActMin = m_ui->ActMin;
    ActOld = m_ui->ActOld;
    ActFull = m_ui->ActFull;
    ActSave = m_ui->ActSave;
    ActCancel = m_ui->ActCancel;
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    m_ui->menuBrowse->menuAction()->setVisible(false);

    setBlack(ScrollBox1->viewport());
    ScrollBox1->setAlignment(Qt::AlignCenter);
    Panel1 = new QWidget;
    Panel1->setObjectName(u"Panel1"_s);
    setBlack(Panel1);
    Image1 = new PictureView(Panel1);
    Image1->setObjectName(u"Image1"_s);
    // A zero-margin layout makes Image1 fill Panel1, so resizing Panel1 is what scales the
    // picture.
    auto* fill = new QVBoxLayout(Panel1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(Image1);
    ScrollBox1->setWidget(Panel1);

    createToolBar();
    createStatusBar();
    Image1->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Each null entry stands for a separator in the right-click menu, which shares its actions
    // with the toolbar.
    const QList<QAction*> popup{ActAdd, ActExport, ActClear, nullptr, ActMax,   ActMin,
                                ActOld, ActFull,   nullptr,  ActSave, ActCancel};
    for (QAction* item : popup) {
        if (item) {
            Image1->addAction(item);
        } else {
            auto* separator = new QAction(Image1);
            separator->setSeparator(true);
            Image1->addAction(separator);
        }
    }

    connect(ActAdd, &QAction::triggered, this, &TfrmImageDisp::ActAddExecute);
    connect(ActExport, &QAction::triggered, this, &TfrmImageDisp::ActExportExecute);
    connect(ActClear, &QAction::triggered, this, &TfrmImageDisp::ActClearExecute);
    connect(ActMax, &QAction::triggered, this, &TfrmImageDisp::ActMaxExecute);
    connect(ActMin, &QAction::triggered, this, &TfrmImageDisp::ActMinExecute);
    connect(ActOld, &QAction::triggered, this, &TfrmImageDisp::ActOldExecute);
    connect(ActFull, &QAction::triggered, this, &TfrmImageDisp::ActFullExecute);
    connect(ActSave, &QAction::triggered, this, &QDialog::accept);
    connect(ActCancel, &QAction::triggered, this, &QDialog::reject);
    // Installed on the whole application so key presses reach eventFilter before the focused
    // control handles them.
    qApp->installEventFilter(this);
}

TfrmImageDisp::~TfrmImageDisp() = default;

void TfrmImageDisp::createToolBar()
{
    // The browsing buttons of the original toolbar belong to hidden actions and
    // never show.
    const std::pair<QString, QAction*> buttons[] = {
        {u"tbNew"_s, ActAdd},   {u"tbExport"_s, ActExport}, {u"tbClear"_s, ActClear},
        {QString(), nullptr},   {u"tbMax"_s, ActMax},       {u"tbMin"_s, ActMin},
        {u"tbOld"_s, ActOld},   {u"tbFull"_s, ActFull},     {QString(), nullptr},
        {u"tbSave"_s, ActSave}, {u"tbCancel"_s, ActCancel}};
    for (const auto& [name, action] : buttons) {
        if (!action) {
            ToolBar1->addSeparator();
            continue;
        }
        ToolBar1->addAction(action);
        // Each toolbar button gets its own object name, set after addAction has created the
        // button.
        ToolBar1->widgetForAction(action)->setObjectName(name);
    }
    ActOld->setIconText(u"原始"_s);
}

void TfrmImageDisp::createStatusBar()
{
    // Six status labels. The first five are centred; the last gets stretch 1 and takes the
    // remaining width. Panel 4 is held at zero width.
    for (int i = 0; i < 6; ++i) {
        auto* panel = new QLabel(StatusBar1);
        panel->setObjectName(u"StatusPanel"_s + QString::number(i));
        if (i < 5)
            panel->setAlignment(Qt::AlignCenter);
        StatusBar1->addWidget(panel, i == 5 ? 1 : 0);
        m_panels.append(panel);
    }
    m_panels[0]->setMinimumWidth(20);
    m_panels[4]->setFixedWidth(0);
}

QLabel* TfrmImageDisp::StatusPanel(int index) const
{
    // value() returns a null pointer for an index outside 0 to 5 instead of failing.
    return m_panels.value(index);
}

bool TfrmImageDisp::ShowPicture(const QString& name, QImage& picture, QString& resultName)
{
    PictureName = name;
    LoadedFile.clear();
    Image1->setImage(picture);
    corva::DispFormPos(this, 0);
    LayoutPicture(true);
    // Cancelling leaves the caller's picture untouched and hands back the original name.
    if (widgets::execModal(*this) != QDialog::Accepted) {
        resultName = name;
        return false;
    }
    // On accept the picture becomes whatever is shown: a loaded file, the same image, or a null
    // image after Clear. The name becomes the loaded path, the original name or empty text.
    picture = Image1->image();
    resultName = PictureName;
    return true;
}

void TfrmImageDisp::LayoutPicture(bool actualSize, double factor)
{
    const QSize picture = Image1->image().size();
    if (actualSize) {
        // Actual size resets ZoomIndex to 9, so later zoom steps start from 1.0.
        ZoomIndex = ActualSizeIndex;
        Panel1->resize(picture);
    } else {
        // Example: a 640x480 picture at index 11 (factor 2.0) makes the panel 1280x960, and panel
        // 3 shows "200%".
        Panel1->resize(int(picture.width() * factor), int(picture.height() * factor));
    }
    // The scroll box centres a panel smaller than itself and scrolls a larger one
    // from its top-left corner.
    Image1->update();

    const QFontMetrics metrics(m_panels[1]->font());
    auto setPanel = [&](int index, const QString& text) {
        m_panels[index]->setText(text);
        // Each panel is made 20 pixels wider than its text, so it grows and shrinks with what it
        // shows.
        m_panels[index]->setFixedWidth(metrics.horizontalAdvance(text) + 20);
    };
    setPanel(1, PictureName);
    setPanel(2, QString::number(picture.width()) + u'x' + QString::number(picture.height()));
    setPanel(3, QString::number(qRound(zoomFactor(ZoomIndex) * 100)) + u'%');
}

void TfrmImageDisp::ActMaxExecute()
{
    // At index 15 nothing changes; one step from 9 gives index 10 and factor 1.5.
    if (ZoomIndex >= LargestZoomIndex)
        return;
    ++ZoomIndex;
    LayoutPicture(false, zoomFactor(ZoomIndex));
    ActMax->setEnabled(ZoomIndex < LargestZoomIndex);
    ActMin->setEnabled(ZoomIndex >= 2);
}

void TfrmImageDisp::ActMinExecute()
{
    if (ZoomIndex <= 1)
        return;
    --ZoomIndex;
    LayoutPicture(false, zoomFactor(ZoomIndex));
    ActMin->setEnabled(ZoomIndex > 1);
    ActMax->setEnabled(ZoomIndex <= LargestZoomIndex - 1);
}

void TfrmImageDisp::ActOldExecute()
{
    // Returns to 1.0 and re-enables both zoom actions, which the steps may have disabled at either
    // end.
    LayoutPicture(true);
    ActMax->setEnabled(true);
    ActMin->setEnabled(true);
}

void TfrmImageDisp::ActAddExecute()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(pictureFileFilters());
    if (widgets::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    if (!QFileInfo::exists(path))
        return;
    // The file is read before anything changes, so a failed read keeps the old picture.
    const QImage image = readPictureImage(path);
    if (image.isNull()) {
        // A file that cannot be read leaves the picture and its name as they were.
        corva::ShowMess(pictureReadError(path, pictureFileSize(path)), corva::Error);
        return;
    }
    PictureName = path;
    LoadedFile = path;
    Image1->setImage(image);
    // A newly loaded picture always opens at actual size with both zoom actions enabled.
    ActOldExecute();
}

void TfrmImageDisp::ActExportExecute()
{
    const QStringList filters = pictureExportFilters();
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (widgets::execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Choosing the second export filter writes a bitmap; any other choice writes JPEG.
    const bool bitmap = dialog.selectedNameFilter() == filters[1];
    const QString path = exportFileName(dialog.selectedFiles().first(), bitmap);
    QImageWriter writer(path, bitmap ? "bmp"_ba : "jpeg"_ba);
    // A cleared picture gives the same error as a failed write, so nothing is written for it.
    if (Image1->image().isNull() || !writer.write(Image1->image()))
        corva::ShowMess(u"写入文件："_s + path + u"时发生错误！"_s, corva::Error);
}

void TfrmImageDisp::ActClearExecute()
{
    Image1->setImage(QImage());
    PictureName.clear();
    LoadedFile.clear();
    // Laying out the null image shrinks the panel to nothing and blanks the name in the status
    // bar.
    LayoutPicture(true);
}

void TfrmImageDisp::ActFullExecute()
{
    MainMenu1->hide();
    ToolBar1->hide();
    StatusBar1->hide();
    // In full screen the bars show only when the picture needs them; leaveFullScreen sets them
    // back to always shown.
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    showFullScreen();
    // The layout runs after the window has gone full screen and resets to actual size.
    LayoutPicture(true);
    FullScreen = true;
}

void TfrmImageDisp::leaveFullScreen()
{
    showNormal();
    MainMenu1->show();
    ToolBar1->show();
    StatusBar1->show();
    LayoutPicture(true);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FullScreen = false;
}

void TfrmImageDisp::scroll(bool horizontal, int action)
{
    QScrollBar* bar =
        horizontal ? ScrollBox1->horizontalScrollBar() : ScrollBox1->verticalScrollBar();
    // Example: Key_PageDown passes SliderPageStepAdd for the vertical bar, moving it down by one
    // page.
    bar->triggerAction(QAbstractSlider::SliderAction(action));
}

bool TfrmImageDisp::keyPreview(int key)
{
    switch (key) {
    case Qt::Key_Left: scroll(true, QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Right: scroll(true, QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_Up: scroll(false, QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Down: scroll(false, QAbstractSlider::SliderSingleStepAdd); return true;
    case Qt::Key_PageUp: scroll(false, QAbstractSlider::SliderPageStepSub); return true;
    case Qt::Key_PageDown: scroll(false, QAbstractSlider::SliderPageStepAdd); return true;
    case Qt::Key_Space:
    case Qt::Key_Backspace:
    case Qt::Key_Slash:
    // Space, Backspace, slash and question mark all return the picture to actual size.
    case Qt::Key_Question: LayoutPicture(true); return true;
    case Qt::Key_Escape:
        // Escape only leaves full screen; it never closes the viewer.
        if (FullScreen)
            leaveFullScreen();
        return true;
    default: return false;
    }
}

bool TfrmImageDisp::eventFilter(QObject* watched, QEvent* event)
{
    // Key preview: the viewer's keys work whichever of its controls has the
    // focus, but not in the dialogs and menus it opens.
    if (event->type() == QEvent::KeyPress) {
        // The watched object can be any object of the application, so non-widgets fail the cast
        // and are passed on.
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only keys for widgets of this window count, so the file dialogs and menus, which are
        // windows of their own, keep their keys. Shift and the keypad flag are ignored, so Shift+/
        // still counts, but Ctrl+Left passes through. Keys keyPreview does not handle go on as
        // usual.
        if (widget && widget->window() == this
            && (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) == 0
            && keyPreview(key->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace reg
