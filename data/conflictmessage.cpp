/*
 * Picks the message by the conflict's kind and by whether a save or a delete was refused; a
 * deleted record only informs, while a changed record asks a yes/no question.
 */
#include "conflictmessage.h"

#include "corva.h"
#include "rowversion.h"

using namespace Qt::StringLiterals;

namespace data {

bool ReportConflict(const db::RecordConflict& conflict, ConflictedWork work)
{
    const bool saving = work == ConflictedWork::Save;
    if (conflict.kind() == db::RecordConflict::Deleted) {
        corva::ShowMess(saving ? u"当前记录已被其他用户删除，本次修改没有保存！"_s
                               : u"当前记录已被其他用户删除！"_s,
                        corva::Information);
        return true;
    }
    // Only this clause of the changed-record question differs between a save and a delete.
    const QString done = saving ? u"本次修改没有保存"_s : u"没有删除"_s;
    return corva::ShowMess(u"当前记录已被其他用户修改，"_s + done + u"。是否重新读取该记录？"_s,
                           corva::Question)
           == corva::Yes;
}

} // namespace data
