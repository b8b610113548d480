#include "reportui.h"

#include "designerdialog.h"
#include "modalrunner.h"
#include "previewdialog.h"
#include "report.h"

namespace reportui {

int showPreview(report::Report& report, QWidget* owner)
{
    PreviewDialog dialog(report.prepare(), owner);
    return widgets::execModal(dialog);
}

bool design(report::Report& report, const QString& path, QWidget* owner)
{
    DesignerDialog dialog(report, path, owner);
    bool saved = false;
    QObject::connect(&dialog, &DesignerDialog::saved, [&saved] { saved = true; });
    widgets::execModal(dialog);
    return saved;
}

} // namespace reportui
