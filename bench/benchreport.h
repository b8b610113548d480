#pragma once

namespace db {
class Dataset;
}

namespace bench {

/// Preparing a plain list template over the rows against the floor of painting the same texts
/// line by line onto pages of the same size. False when the two disagree on the pages.
bool benchReport(db::Dataset& rows);

} // namespace bench
