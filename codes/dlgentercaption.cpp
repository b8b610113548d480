/*
 * Dialog that asks for a node name. AskNodeName sets the title, selects the present text, runs the
 * dialog modally and returns the text, or a null QString when the dialog is cancelled. OK refuses
 * an empty or whitespace-only name and keeps the dialog open.
 */
#include "dlgentercaption.h"
#include "ui_dlgentercaption.h"

#include "corva.h"
#include "dialogframe.h"
#include "modalrunner.h"

namespace codes {

TDLGenterCaption::TDLGenterCaption(QWidget* parent)
    : QDialog(parent),
      m_ui(std::make_unique<Ui::TDLGenterCaption>())
{
    m_ui->setupUi(this);
    Label1 = m_ui->Label1;
    edtCurValue = m_ui->edtCurValue;
    btnOK = m_ui->btnOK;
    btnCancel = m_ui->btnCancel;
    widgets::makeFixedDialog(this);
    connect(btnOK, &QPushButton::clicked, this, &TDLGenterCaption::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TDLGenterCaption::~TDLGenterCaption() = default;

QString TDLGenterCaption::AskNodeName(const QString& caption)
{
    setWindowTitle(caption);
    edtCurValue->selectAll();
    edtCurValue->setFocus();
    if (widgets::execModal(*this) != QDialog::Accepted)
        return QString();
    // Returned as typed, with surrounding spaces, though only the trimmed text was checked.
    return edtCurValue->text();
}

void TDLGenterCaption::btnOKClick()
{
    // Whitespace-only text counts as blank, so the dialog is not accepted.
    if (edtCurValue->text().trimmed().isEmpty()) {
        corva::ShowMess(QStringLiteral("部门名称不能为空！"), corva::Information);
        edtCurValue->setFocus();
        return;
    }
    accept();
}

} // namespace codes
