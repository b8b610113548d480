/*
 * Opens the report engine's two modal windows. showPreview prepares the report, shows any data
 * read errors as one message, then shows the prepared pages. design warns about template content
 * that could not be read, runs the designer and tells whether it saved.
 */
#include "reportui.h"

#include "corva.h"
#include "designerdialog.h"
#include "modalrunner.h"
#include "previewdialog.h"
#include "report.h"

#include <QStringList>

namespace reportui {

using namespace Qt::StringLiterals;

int showPreview(report::Report& report, QWidget* owner)
{
    const report::PreparedReport& prepared = report.prepare();
    // The pages show what could be read; the user learns why rows are missing.
    if (!prepared.errors.isEmpty()) {
        corva::ShowMess(u"报表数据读取失败，报表内容可能不完整：\n"_s + prepared.errors.join(u'\n'),
                        corva::Error);
    }
    PreviewDialog dialog(prepared, owner);
    return widgets::execModal(dialog);
}

bool design(report::Report& report, const QString& path, QWidget* owner)
{
    if (!report.loadSkipped().isEmpty()) {
        corva::ShowMess(u"报表模板中有以下内容本程序无法读取：\n"_s
                            + report.loadSkipped().join(u'\n')
                            + u"\n不认识的内容保存时原样保留；文件损坏之后的部分无法保留。"_s,
                        corva::Warning);
    }
    DesignerDialog dialog(report, path, owner);
    bool saved = false;
    // The flag is set by the dialog's saved signal, so design returns true if any save succeeded
    // while the dialog was open.
    QObject::connect(&dialog, &DesignerDialog::saved, [&saved] { saved = true; });
    widgets::execModal(dialog);
    return saved;
}

} // namespace reportui
