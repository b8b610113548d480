#pragma once
// What the user is told when a save or a delete finds its record written or deleted by another
// client since it was read.

namespace db {
class RecordConflict;
}

namespace data {

enum class ConflictedWork { Save, Delete };

/// Tells the user that the record was changed or deleted by someone else meanwhile and that
/// their work was not done; for a changed record asks whether to read it again. True when the
/// caller is to re-read the record's list: the user said so, or the record is gone.
bool ReportConflict(const db::RecordConflict& conflict, ConflictedWork work);

} // namespace data
