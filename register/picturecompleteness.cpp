#include "picturecompleteness.h"

#include "picturestore.h"

#include <QtEndian>

#include <optional>

namespace reg {

namespace {

constexpr qint64 ceilDiv(qint64 a, qint64 b)
{
    return (a + b - 1) / b;
}

// The frame header of a JPEG: the markers that open one. 0xC4 (Huffman tables), 0xC8 (reserved)
// and 0xCC (arithmetic conditioning) share the range but are no frames.
bool isFrameMarker(uchar marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isArithmeticFrame(uchar marker)
{
    return marker >= 0xC9;
}

bool isProgressiveFrame(uchar marker)
{
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// What the frame header of a JPEG declares.
struct Frame
{
    uchar marker = 0;
    int components = 0;
    qint64 blocks = 0; // 8×8 blocks over all components
};

// Reads a frame body (after its length field); no frame when the decoder will refuse it anyway.
std::optional<Frame> readFrame(uchar marker, const uchar* body, qint64 length)
{
    if (length < 6)
        return std::nullopt;
    const qint64 height = qFromBigEndian<quint16>(body + 1);
    const qint64 width = qFromBigEndian<quint16>(body + 3);
    const int components = body[5];
    if (height == 0 || width == 0 || components == 0 || length < 6 + 3 * components)
        return std::nullopt;
    int maxH = 0;
    int maxV = 0;
    for (int c = 0; c < components; ++c) {
        const uchar sampling = body[6 + 3 * c + 1];
        if ((sampling >> 4) == 0 || (sampling & 0x0F) == 0)
            return std::nullopt;
        maxH = qMax(maxH, sampling >> 4);
        maxV = qMax(maxV, sampling & 0x0F);
    }
    Frame frame{marker, components, 0};
    for (int c = 0; c < components; ++c) {
        const uchar sampling = body[6 + 3 * c + 1];
        frame.blocks += ceilDiv(ceilDiv(width * (sampling >> 4), maxH), 8)
                        * ceilDiv(ceilDiv(height * (sampling & 0x0F), maxV), 8);
    }
    return frame;
}

// `available`: the bytes from the frame header to the end of the file. `scanComponents`: how many
// components the first scan holds, 0 when the file has no scan.
bool frameFits(const Frame& frame, qint64 available, int scanComponents)
{
    if (!isArithmeticFrame(frame.marker) && available * 8 < frame.blocks)
        return false;
    // A progressive picture, or one whose components come in separate scans, is held as
    // coefficients for the whole image while it decodes, even when it is decoded scaled down.
    const bool wholeImageHeld = isProgressiveFrame(frame.marker)
                                || (scanComponents > 0 && scanComponents < frame.components);
    constexpr qint64 CoefficientBytesPerBlock = 64 * 2;
    constexpr qint64 LargestPictureBytes = MaxPicturePixels * 4;
    return !wholeImageHeld || frame.blocks * CoefficientBytesPerBlock <= LargestPictureBytes;
}

} // namespace

bool bitmapComplete(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    if (bytes.size() < 18 || qFromLittleEndian<quint32>(data + 2) > quint64(bytes.size()))
        return false;
    const quint32 pixelsAt = qFromLittleEndian<quint32>(data + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(data + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (headerSize == 12 && bytes.size() >= 26) { // the OS/2 header
        width = qFromLittleEndian<quint16>(data + 18);
        height = qFromLittleEndian<quint16>(data + 20);
        bits = qFromLittleEndian<quint16>(data + 24);
    } else if (headerSize >= 40 && bytes.size() >= 34) {
        width = qFromLittleEndian<qint32>(data + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(data + 22))); // negative: top row first
        bits = qFromLittleEndian<quint16>(data + 28);
        compression = qFromLittleEndian<quint32>(data + 30);
    } else {
        return true; // no header the decoder takes
    }
    constexpr quint32 Plain = 0;
    constexpr quint32 BitFields = 3;
    if ((compression != Plain && compression != BitFields) || width <= 0)
        return true;
    const qint64 rowBytes = (width * bits + 31) / 32 * 4;
    const qint64 room = bytes.size() - qint64(pixelsAt);
    return room >= 0 && (rowBytes == 0 || height <= room / rowBytes);
}

bool jpegComplete(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return true; // no JPEG: the decoder refuses it itself
    std::optional<Frame> frame;
    qint64 frameAt = 0;
    qint64 at = 2;
    while (at + 4 <= size) {
        const uchar marker = data[at + 1];
        // Like the decoder, pass over bytes that are no marker and fill bytes before one.
        if (data[at] != 0xFF || marker == 0x00 || marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) { // markers without a length
            at += 2;
            continue;
        }
        const qint64 length = qFromBigEndian<quint16>(data + at + 2);
        const qint64 bodyLength = qMin(length - 2, size - at - 4);
        if (isFrameMarker(marker) && !frame) {
            frame = readFrame(marker, data + at + 4, bodyLength);
            if (!frame)
                return true;
            frameAt = at;
        } else if (marker == 0xDA || marker == 0xD9) { // the first scan, or the end
            if (!frame)
                return true; // no frame before it: the decoder refuses the file
            const int scanComponents = marker == 0xDA && bodyLength >= 1 ? data[at + 4] : 0;
            return frameFits(*frame, size - frameAt, scanComponents);
        }
        at += 2 + length;
    }
    return !frame || frameFits(*frame, size - frameAt, 0);
}

bool holdsDeclaredPixels(const QByteArray& bytes, const QByteArray& format)
{
    if (format == "jpeg" || format == "jpg")
        return jpegComplete(bytes);
    if (format == "bmp")
        return bitmapComplete(bytes);
    return true;
}

} // namespace reg
