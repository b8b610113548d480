/*
 * Sets up and tears down the event tests' register: a temporary folder, a data module over a fresh
 * database in it, and two equipment rows. The add helpers insert a row and return the table's
 * largest F_ID. count and text are single-value lookups through the module.
 */
#include "eventfixture.h"

#include "appvalues.h"
#include "datamodule.h"
#include "dberror.h"
#include "dmdata.h"

using namespace Qt::StringLiterals;

namespace eventtest {

Fixture::Fixture() = default;
Fixture::~Fixture() = default;

bool Fixture::setUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return false;
    try {
        m_dm = eqtest::openDataModule(*m_dir);
    } catch (const db::DbError& e) {
        qWarning("%s", qPrintable(e.message()));
        return false;
    }
    addEquipment(u"P-1"_s, u"离心泵"_s, u"\\\\一车间"_s);
    addEquipment(u"V-2"_s, u"闸阀"_s, u"\\\\二车间"_s);
    return true;
}

void Fixture::tearDown()
{
    // Reset in reverse order of setUp: the module goes before the folder its database lives in.
    data::dmData = nullptr;
    m_dm.reset();
    app::CurrentOperator.clear();
    app::SetConfigPath(QString());
    m_dir.reset();
}

qint64 Fixture::addEquipment(const QString& code, const QString& name, const QString& dept)
{
    db::Params p;
    p.set(u"code"_s, code);
    p.set(u"name"_s, name);
    p.set(u"dept"_s, dept);
    m_dm->ADOcnn.exec(u"insert into SETs(F_code,F_name,F_useDept,F_useEmp,F_address,F_useFlag) "
                      "values(:code,:name,:dept,'张三','一号楼',0)"_s,
                      p);
    // max(F_ID) is the new row only while no other client inserts at the same time.
    return m_dm->LookupInt(u"select max(F_ID) from SETs"_s);
}

qint64 Fixture::addRepair(const QString& code, const QString& name, const QString& date,
                          const QString& type)
{
    db::Params p;
    p.set(u"code"_s, code);
    p.set(u"name"_s, name);
    p.set(u"date"_s, date);
    p.set(u"type"_s, type);
    m_dm->ADOcnn.exec(u"insert into t_wxREC(F_SETcode,F_SETname,F_WXdate,F_WXtype,F_XFdate,"
                      "F_WXprice) values(:code,:name,:date,:type,'1900-08-14',10)"_s,
                      p);
    return m_dm->LookupInt(u"select max(F_ID) from t_wxREC"_s);
}

qint64 Fixture::count(const QString& table)
{
    return m_dm->LookupInt(u"select count(*) from "_s + table);
}

QString Fixture::text(const QString& sql)
{
    return m_dm->LookupText(sql);
}

} // namespace eventtest
