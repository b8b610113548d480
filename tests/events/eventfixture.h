#pragma once
// A fresh register with a few pieces of equipment, the data module over it, and helpers to
// write and read event records.

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace data {
class TdmData;
}

namespace eventtest {

class Fixture
{
public:
    Fixture();
    ~Fixture();

    /// Opens the database and adds the equipment P-1 (离心泵, in \\一车间) and V-2 (闸阀).
    bool setUp();
    void tearDown();

    data::TdmData& dm() { return *m_dm; }
    qint64 addEquipment(const QString& code, const QString& name, const QString& dept);
    /// Inserts a t_wxREC row dated `date` and returns its F_ID.
    qint64 addRepair(const QString& code, const QString& name, const QString& date,
                     const QString& type = {});
    qint64 count(const QString& table);
    QString text(const QString& sql);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::TdmData> m_dm;
};

/// A modal handler for a dialog of type T: runs the script on it and returns its result.
template <typename T>
std::function<int(QDialog&)> answer(int& calls, std::function<void(T&)> script)
{
    return [&calls, script](QDialog& dialog) {
        ++calls;
        auto* window = qobject_cast<T*>(&dialog);
        if (!window) {
            QTest::qFail("an unexpected dialog was opened", __FILE__, __LINE__);
            return int(QDialog::Rejected);
        }
        script(*window);
        return dialog.result();
    };
}

} // namespace eventtest
