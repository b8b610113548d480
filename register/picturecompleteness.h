#pragma once

#include <QByteArray>

namespace reg {

/// Whether picture bytes are long enough for the picture their header declares. Decoders read a
/// cut-off file without complaint and allocate for the declared size first, so a file of a few
/// hundred bytes could cost gigabytes to decode. `format` is the reader's format name ("bmp",
/// "jpeg"); bytes of any other format, or whose header the decoder will refuse anyway, pass.
bool holdsDeclaredPixels(const QByteArray& bytes, const QByteArray& format);

/// The bitmap check alone: the stated file length and, for rows that are not run-length coded,
/// every row of pixels.
bool bitmapComplete(const QByteArray& bytes);

/// The JPEG check alone. Huffman-coded data needs at least one bit for every 8×8 block of every
/// component, so a file shorter than that is cut off (arithmetic coding has no such floor). A
/// progressive picture, or one whose components come in separate scans, is held as coefficients
/// for the whole image while it decodes, even scaled down for a thumbnail; those must take no
/// more memory than a picture of the largest size does.
bool jpegComplete(const QByteArray& bytes);

} // namespace reg
