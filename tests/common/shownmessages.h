#pragma once
// The messages a scripted run of the windows showed, in a form a test compares at a glance.

#include "scriptedmessages.h"

#include <QStringList>

namespace eqtest {

/// "kind:text" of every message shown, in order.
inline QStringList shown(const corva::ScriptedMessages& messages)
{
    QStringList out;
    for (const corva::ShownMessage& m : messages.log())
        out.append(QString::number(m.kind) + u':' + m.text);
    return out;
}

} // namespace eqtest
