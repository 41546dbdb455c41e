#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Image.h"

namespace gfx {

// Error-correction levels: M is the generator's default; H restores the most (30 %), so a
// picture laid over the symbol's centre leaves it readable.
enum class QRLevel { L, M, Q, H };

// The platform's QR code generator: `text` as bytes in a QR symbol at `level`, drawn black on
// white as a square of `sidePixels` pixels with a two-module quiet zone. Nothing when the text
// does not fit a symbol or the side is too small.
std::optional<Image> qrCodeImage(std::string_view text, int sidePixels, QRLevel level = QRLevel::M);

// The same with `quietModules` of white on every side, drawn at the largest whole number of pixels
// per module at which symbol and quiet zone fit and centred, so every module is equally wide; the
// picture is `sidePixels` square, or the symbol with its quiet zone at one pixel a module when that
// is larger. Nothing when the text does not fit a symbol or `quietModules` is negative.
std::optional<Image> qrCodeImage(std::string_view text, int sidePixels, QRLevel level, int quietModules);

// The platform's QR code reader: the texts of the QR symbols found in a picture.
std::vector<std::string> readQRCodes(const Image& image);

// The symbologies the code reader knows beside QR.
enum class CodeSymbology { QR, EAN13, EAN8, Code128 };
struct ReadCode {
    CodeSymbology symbology = CodeSymbology::QR;
    std::string text;
};
// The codes of the given kinds found in a picture, in the reader's order.
std::vector<ReadCode> readCodes(const Image& image, const std::vector<CodeSymbology>& kinds);

}  // namespace gfx
