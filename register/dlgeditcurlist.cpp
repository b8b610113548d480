/*
 * A one-line input dialog. The constructor copies the form's widgets into public members, sets the
 * font, wires the buttons and centres the window on the primary screen. AskName and AskValue
 * prefill and select the text, run the window modally and return what was typed on acceptance,
 * else an empty string. btnOkClick keeps the window open while the value is blank or names an
 * existing file in the images folder beside the program.
 */
#include "dlgeditcurlist.h"
#include "ui_dlgeditcurlist.h"

#include "corva.h"
#include "modalrunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace reg {

TDLGeditCurList::TDLGeditCurList(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TDLGeditCurList>())
{
    m_ui->setupUi(this);
    Label1 = m_ui->Label1;
    edtCurValue = m_ui->edtCurValue;
    btnOk = m_ui->btnOk;
    btnCancel = m_ui->btnCancel;
    QFont font(u"宋体"_s);
    font.setPixelSize(13);
    setFont(font);
    connect(btnOk, &QPushButton::clicked, this, &TDLGeditCurList::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // With no primary screen the window keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), sizeHint().expandedTo(size()));
        // Centred on the screen's available area, which leaves out task bars.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

TDLGeditCurList::~TDLGeditCurList() = default;

void TDLGeditCurList::SetPrompt(const QString& prompt)
{
    Label1->setText(prompt);
}

QString TDLGeditCurList::AskName(const QString& initial)
{
    setWindowTitle(u"提示 "_s);
    return AskValue(initial);
}

QString TDLGeditCurList::AskValue(const QString& initial)
{
    edtCurValue->setText(initial);
    // Selected so that typing replaces the initial text.
    edtCurValue->selectAll();
    edtCurValue->setFocus();
    // As btnOkClick refuses a blank value, an empty result means the dialog was cancelled or
    // closed.
    return widgets::execModal(*this) == QDialog::Accepted ? edtCurValue->text() : QString();
}

void TDLGeditCurList::btnOkClick()
{
    const QString value = edtCurValue->text();
    // Text of only spaces is refused, but an accepted value is returned untrimmed.
    if (value.trimmed().isEmpty()) {
        corva::ShowMess(u"当前输入不能为空！"_s, corva::Information);
        edtCurValue->setFocus();
        return;
    }
    const QDir images(QDir(QCoreApplication::applicationDirPath()).filePath(u"images"_s));
    // The value is taken as a file name inside images; focus returns to the edit and the window
    // stays open.
    if (QFileInfo::exists(images.filePath(value))) {
        corva::ShowMess(u"当前文件名已经存在，请更换图片名！"_s, corva::Information);
        edtCurValue->setFocus();
        return;
    }
    accept();
}

} // namespace reg
