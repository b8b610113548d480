/*
 * Stores query results as rows packed into large byte chunks, with one 32-bit header word per
 * column followed by the cells' bytes. m_rows keeps a pointer to each finished row. A row is
 * filled by calling beginRow, then one cell call per column, then endRow; reserve moves a row that
 * is still being written into a fresh chunk when it no longer fits, so every row is contiguous.
 * Readers decode each cell's type and end offset from its header word. setCell keeps overrides in
 * a hash that type and bytes consult first, so stored chunks are never rewritten.
 */
#include "rowstore.h"

#include <algorithm>
#include <cstring>

namespace db {

namespace {

// Chunks grow from 64 KiB to 1 MiB, so a short list wastes little and a long one few allocations.
constexpr std::size_t kFirstChunkSize = 64 << 10;
constexpr std::size_t kChunkSize = 1 << 20;
// A header word holds the cell type in its top three bits and, in its low 29 bits (kEndMask =
// 0x1FFFFFFF), the end offset of the cell's data counted from just past the header.
constexpr std::uint32_t kTypeShift = 29;
constexpr std::uint32_t kEndMask = (1u << kTypeShift) - 1;

// Puts the row in the high 32 bits and the column in the low 32; casting through uint32 first
// stops a negative column from sign-extending into the row bits. For example, row 3, column 5
// gives 0x0000000300000005.
std::uint64_t cellKey(int row, int column)
{
    return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(column);
}

} // namespace

RowStore::RowStore() = default;
RowStore::~RowStore() = default;
RowStore::RowStore(RowStore&&) noexcept = default;
RowStore& RowStore::operator=(RowStore&&) noexcept = default;

// Clears first, so no row or override laid out for the previous field list survives the change of
// fields.
void RowStore::reset(QList<FieldInfo> fields)
{
    clear();
    m_fields = std::move(fields);
}

void RowStore::clear()
{
    m_rows.clear();
    // Frees the pointer array's capacity too, which memoryBytes counts.
    m_rows.shrink_to_fit();
    m_chunks.clear();
    m_chunkBytes = 0;
    m_chunkSize = m_chunkUsed = 0;
    m_rowStart = nullptr;
    m_rowUsed = 0;
    m_overrides.clear();
}

char* RowStore::reserve(std::size_t size)
{
    // Keeps the row being filled in one piece: when it outgrows the chunk, it moves to a new one.
    const std::size_t needed = m_rowUsed + size;
    if (m_chunkUsed + needed > m_chunkSize) {
        // Chunk sizes double with the chunk count from 64 KiB up to the 1 MiB cap: the third chunk
        // (two existing) gets 64 KiB << 2 = 256 KiB, and the fifth and later get 1 MiB. The unused
        // tail of the old chunk is left empty.
        const std::size_t grown =
            std::min(kChunkSize, kFirstChunkSize << std::min<std::size_t>(m_chunks.size(), 4));
        // A row in progress larger than half the step gets a chunk twice its size; a 700 KiB row,
        // for example, gets 1.4 MiB.
        const std::size_t newSize = std::max(grown, needed * 2);
        auto chunk = std::make_unique<char[]>(newSize);
        if (m_rowUsed > 0)
            std::memcpy(chunk.get(), m_rowStart, m_rowUsed);
        m_chunks.push_back(std::move(chunk));
        m_chunkBytes += newSize;
        m_chunkSize = newSize;
        m_chunkUsed = 0;
        m_rowStart = m_chunks.back().get();
    }
    char* at = m_rowStart + m_rowUsed;
    m_rowUsed += size;
    return at;
}

void RowStore::beginRow()
{
    // The new row starts right after the last finished row. With no chunk yet, m_chunkSize is 0,
    // so the first reserve allocates one.
    m_rowStart = m_chunks.empty() ? nullptr : m_chunks.back().get() + m_chunkUsed;
    m_rowUsed = 0;
    m_cellIndex = 0;
    // Sets aside the header; addCell fills in one word per cell, in column order.
    reserve(sizeof(std::uint32_t) * std::size_t(columnCount()));
}

void RowStore::addCell(CellType type, const void* data, std::size_t size)
{
    char* at = reserve(size);
    if (size > 0)
        std::memcpy(at, data, size);
    const std::size_t headerSize = sizeof(std::uint32_t) * std::size_t(columnCount());
    // A running total gives cumulative end offsets. With 3 columns the header is 12 bytes: an
    // 8-byte cell gives m_rowUsed 20 and end 8, and a following 5-byte cell gives end 13.
    const auto end = std::uint32_t(m_rowUsed - headerSize);
    // The header is found again from m_rowStart, because the reserve above may have moved the row
    // to a new chunk.
    auto* head = reinterpret_cast<std::uint32_t*>(m_rowStart);
    head[m_cellIndex++] = (std::uint32_t(type) << kTypeShift) | (end & kEndMask);
}

void RowStore::endRow()
{
    // Columns left unfilled become nulls, so every header word is written.
    while (m_cellIndex < columnCount())
        addNull();
    // Keep the next row's header aligned.
    const std::size_t pad = (4 - m_rowUsed % 4) % 4;
    if (pad)
        reserve(pad);
    m_rows.push_back(m_rowStart);
    // m_chunkUsed stays at the row's start until the row is finished, so reserve counts the open
    // row separately. Measuring from m_rowStart covers a row that moved into the newest chunk.
    m_chunkUsed = std::size_t(m_rowStart - m_chunks.back().get()) + m_rowUsed;
}

const RowStore::Override* RowStore::findOverride(int row, int column) const
{
    // Skips hashing in the usual case where no cell was edited.
    if (m_overrides.isEmpty())
        return nullptr;
    const auto it = m_overrides.constFind(cellKey(row, column));
    return it == m_overrides.cend() ? nullptr : &it.value();
}

CellType RowStore::type(int row, int column) const
{
    if (const Override* o = findOverride(row, column))
        return o->type;
    return CellType(header(row)[column] >> kTypeShift);
}

QByteArrayView RowStore::bytes(int row, int column) const
{
    if (const Override* o = findOverride(row, column))
        return o->bytes;
    const std::uint32_t* head = header(row);
    const std::uint32_t end = head[column] & kEndMask;
    // A cell starts where the previous one ends; in the example above, column 1 spans bytes 8 to
    // 13 of the data.
    const std::uint32_t start = column == 0 ? 0 : head[column - 1] & kEndMask;
    const char* data =
        m_rows[std::size_t(row)] + sizeof(std::uint32_t) * std::size_t(columnCount());
    return QByteArrayView(data + start, qsizetype(end - start));
}

std::int64_t RowStore::integer(int row, int column) const
{
    std::int64_t v = 0;
    const QByteArrayView b = bytes(row, column);
    // Cells that are not exactly 8 bytes, such as nulls or text, read as 0.
    if (b.size() == sizeof v)
        std::memcpy(&v, b.data(), sizeof v);
    return v;
}

double RowStore::real(int row, int column) const
{
    double v = 0;
    const QByteArrayView b = bytes(row, column);
    if (b.size() == sizeof v)
        std::memcpy(&v, b.data(), sizeof v);
    return v;
}

// An edit is kept beside the chunks instead of rewriting them; a later setCell on the same cell
// replaces the earlier override.
void RowStore::setCell(int row, int column, CellType type, QByteArray bytes)
{
    m_overrides.insert(cellKey(row, column), Override{type, std::move(bytes)});
}

std::size_t RowStore::memoryBytes() const
{
    // Counts the pointer array's capacity, every chunk byte including unused tails, and, for each
    // override, its key, its struct and its byte capacity.
    std::size_t total = m_rows.capacity() * sizeof(const char*);
    total += m_chunkBytes;
    for (const Override& o : m_overrides)
        total += sizeof(std::uint64_t) + sizeof o + std::size_t(o.bytes.capacity());
    return total;
}

} // namespace db
