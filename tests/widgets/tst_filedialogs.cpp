#include "tst_filedialogs.h"

#include "modalrunner.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A dialog run by the program tells a file's type from its name, never from its content: an
// SQLite database under a name that says nothing is described as what its name says.
void TstFileDialogs::filesAreDescribedByTheirNames()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"register.dat"_s);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
    }
    const QMimeDatabase mime;
    const QString byName = mime.mimeTypeForFile(file, QMimeDatabase::MatchExtension).comment();
    QVERIFY(mime.mimeTypeForFile(file).comment() != byName); // the content tells another type

    QString described;
    widgets::ScopedModalHandler modal([&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (files && files->iconProvider())
            described = files->iconProvider()->type(QFileInfo(file));
        return int(QDialog::Rejected);
    });
    QFileDialog dialog(nullptr, u"打开"_s, dir.path());
    widgets::execModal(dialog);
    QCOMPARE(described, byName);
}
