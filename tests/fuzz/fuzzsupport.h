#pragma once
// What the fuzz targets share: the entry point libFuzzer calls, the application and scratch
// folder a run needs, and the reading of typed values from the fuzzer's bytes.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

/// The application of the run, on the offscreen platform: Qt's picture decoders, fonts and
/// database drivers need one. Made on the first call.
void ensureApplication();

/// Writes the bytes into the run's scratch folder under that name (replacing what was there)
/// and returns the file's path.
QString writeScratchFile(const QString& name, const QByteArray& bytes);
/// The path of a file of that name in the run's scratch folder.
QString scratchPath(const QString& name);

/// A finding: prints what went wrong and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const QString& what);

/// Typed values taken one after the other from the fuzzer's bytes; once the bytes run out,
/// every value is empty or zero.
class InputReader
{
public:
    InputReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    /// One byte.
    uint8_t byte();
    /// A number from 0 to count - 1.
    int choice(int count) { return count > 0 ? byte() % count : 0; }
    bool flag() { return byte() & 1; }
    /// A text of any UTF-16 code units, NUL and lone surrogates included: a length byte, then
    /// that many code units in little-endian order.
    QString text();
    /// Everything not read yet.
    QByteArray rest();

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace fuzz
