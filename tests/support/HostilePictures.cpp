/*
 * Builds PNG bytes from nothing and rewrites the declared size in existing PNG or JPEG bytes. A
 * picture is laid out as raw rows, wrapped by storedZlib and framed by putChunk, which adds length
 * and checksum. The two resizing functions touch only header fields of their own copy, so the
 * pixel data still fits the old size.
 */
#include "support/HostilePictures.h"

#include <array>
#include <stdexcept>

namespace testsupport {

namespace {

uint32_t crc32Of(const std::string& bytes, size_t from, size_t length) {
    // Built once, on the first call; each entry is the remainder for one byte value.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < from + length; ++i) c = table[(c ^ (unsigned char)bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

void setBig32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBig32(out, uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and data but not the
    // length.
    size_t start = out.size();
    out += type;
    out += data;
    putBig32(out, crc32Of(out, start, out.size() - start));
}

// A zlib stream of stored (uncompressed) blocks.
std::string storedZlib(const std::string& raw) {
    std::string out = "\x78\x01";
    size_t at = 0;
    // The body runs at least once, so empty input still gets a final block. For 70000 bytes it
    // writes 65535 with flag 0, then 4465 with flag 1.
    do {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        bool last = at + n == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(char(n & 0xFF));
        out.push_back(char(n >> 8));
        out.push_back(char(~n & 0xFF));
        out.push_back(char((~n >> 8) & 0xFF));
        out.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes, which closes a zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

}  // namespace

std::string blackAndWhitePNG(uint32_t width, uint32_t height) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    putBig32(ihdr, width);
    putBig32(ihdr, height);
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    ihdr += std::string("\x01\x00\x00\x00\x00", 5);  // bit depth 1, greyscale, deflate, no filter, no interlace
    putChunk(png, "IHDR", ihdr);
    // Rounded up to whole bytes: a width of 9 takes 2.
    size_t rowBytes = (size_t(width) + 7) / 8;
    std::string rows;
    rows.reserve((rowBytes + 1) * height);
    for (uint32_t y = 0; y < height; ++y) {
        rows.push_back('\0');  // filter: none
        rows.append(rowBytes, char(y % 2 ? 0xFF : 0x00));
    }
    putChunk(png, "IDAT", storedZlib(rows));
    putChunk(png, "IEND", "");
    return png;
}

std::string withPNGHeaderSize(std::string png, uint32_t width, uint32_t height) {
    // Signature (8), IHDR length (4), type (4), then width and height; the checksum follows the 13 data bytes.
    if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0) throw std::invalid_argument("not a PNG");
    setBig32(png, 16, width);
    setBig32(png, 20, height);
    // The checksum spans 17 bytes, the type (4) and the data (13), so it is computed after both
    // sizes are set.
    setBig32(png, 29, crc32Of(png, 12, 17));
    return png;
}

std::string withJPEGFrameSize(std::string jpeg, uint16_t width, uint16_t height) {
    // Starts past the two-byte start marker.
    for (size_t i = 2; i + 9 < jpeg.size();) {
        if ((unsigned char)jpeg[i] != 0xFF) throw std::invalid_argument("not a JPEG segment");
        unsigned char marker = (unsigned char)jpeg[i + 1];
        size_t length = ((unsigned char)jpeg[i + 2] << 8) | (unsigned char)jpeg[i + 3];
        if (marker >= 0xC0 && marker <= 0xC2) {
            // Length (2), precision (1), then height and width.
            jpeg[i + 5] = char(height >> 8);
            jpeg[i + 6] = char(height & 0xFF);
            jpeg[i + 7] = char(width >> 8);
            jpeg[i + 8] = char(width & 0xFF);
            return jpeg;
        }
        // The length counts its own two bytes but not the marker's two.
        i += 2 + length;
    }
    throw std::invalid_argument("no frame header");
}

}  // namespace testsupport
