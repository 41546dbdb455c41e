/*
 * Draws QR symbols into images with libqrencode and reads QR and bar codes out of images with
 * ZBar. Both qrCodeImage() forms encode the text first, then paint the dark modules black into a
 * white RGBA buffer that becomes an Image at scale 1. Reading flattens the picture to grey, hands
 * it to a ZBar scanner limited to the wanted kinds and copies the results out. ZBar is opened at
 * run time on the first read, so without the library reading finds nothing while drawing still
 * works.
 */
#include "platform/gfx/QRCode.h"

#include <dlfcn.h>
#include <qrencode.h>
#include <zbar.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace gfx {

namespace {
constexpr int kQuietModules = 2;

// The returned pointer owns the symbol and frees it with QRcode_free. It is null when encoding
// fails, for instance on text too long for the level, so callers test it before use.
std::unique_ptr<QRcode, decltype(&QRcode_free)> encode(std::string_view text, QRLevel level) {
    // Indexed by the numeric value of QRLevel, so the order here must match the enum's.
    static constexpr QRecLevel kLevels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    // The length is passed along, so zero bytes inside the text are encoded too. The 0 lets the
    // library choose the smallest symbol version that fits.
    return {QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                              kLevels[static_cast<int>(level)]),
            &QRcode_free};
}
}  // namespace

std::optional<Image> qrCodeImage(std::string_view text, int sidePixels, QRLevel level) {
    if (text.empty() || sidePixels <= 0) return std::nullopt;
    auto code = encode(text, level);
    if (!code) return std::nullopt;
    const int modules = code->width + 2 * kQuietModules;
    // With less than one pixel per module, some modules would fall between the sampled pixels and
    // be lost.
    if (sidePixels < modules) return std::nullopt;
    // Every byte starts at 0xff, which is opaque white; painting a module changes only the colour
    // bytes and leaves alpha alone.
    std::string rgba(static_cast<size_t>(sidePixels) * sidePixels * 4, '\xff');
    for (int y = 0; y < sidePixels; ++y) {
        // Maps a pixel back to its module. With a 21-module symbol there are 25 modules in all; at
        // 60 pixels, row 5 gives 5 * 25 / 60 - 2 = 0, the symbol's first row, and row 59 gives 22,
        // which lies in the quiet zone. Modules come out 2 or 3 pixels wide here.
        const int my = y * modules / sidePixels - kQuietModules;
        for (int x = 0; x < sidePixels; ++x) {
            const int mx = x * modules / sidePixels - kQuietModules;
            // The range tests come first because quiet-zone pixels give indices outside the
            // symbol. Only the lowest bit of a module byte is its colour; the others carry flags.
            bool dark =
                mx >= 0 && my >= 0 && mx < code->width && my < code->width && (code->data[my * code->width + mx] & 1);
            if (!dark) continue;
            char* p = &rgba[(static_cast<size_t>(y) * sidePixels + x) * 4];
            p[0] = p[1] = p[2] = 0;
        }
    }
    return Image::fromRGBA(reinterpret_cast<const unsigned char*>(rgba.data()), sidePixels, sidePixels, 1);
}

// Works from modules to pixels, unlike the form above, so a small side enlarges the picture
// instead of failing. A quiet zone above 64 modules is refused as well.
std::optional<Image> qrCodeImage(std::string_view text, int sidePixels, QRLevel level, int quietModules) {
    if (text.empty() || quietModules < 0 || quietModules > 64) return std::nullopt;
    auto code = encode(text, level);
    if (!code) return std::nullopt;
    const int modules = code->width + 2 * quietModules;
    const int side = std::max(sidePixels, modules);
    const int unit = side / modules;
    // For 21 modules, a quiet zone of 4 and a side of 100: 29 modules at 3 pixels take 87, the
    // spare 13 put 6 in front, and the symbol starts at 6 + 12 = 18.
    const int origin = (side - unit * modules) / 2 + quietModules * unit;  // the symbol's first pixel
    std::string rgba(static_cast<size_t>(side) * side * 4, '\xff');
    for (int my = 0; my < code->width; ++my)
        for (int mx = 0; mx < code->width; ++mx) {
            if (!(code->data[my * code->width + mx] & 1)) continue;
            for (int y = origin + my * unit; y < origin + (my + 1) * unit; ++y) {
                char* p = &rgba[(static_cast<size_t>(y) * side + origin + static_cast<size_t>(mx) * unit) * 4];
                for (int x = 0; x < unit; ++x, p += 4) p[0] = p[1] = p[2] = 0;
            }
        }
    return Image::fromRGBA(reinterpret_cast<const unsigned char*>(rgba.data()), side, side, 1);
}

std::vector<std::string> readQRCodes(const Image& image) {
    std::vector<std::string> found;
    for (auto& code : readCodes(image, {CodeSymbology::QR})) found.push_back(std::move(code.text));
    return found;
}

namespace {
// The code reader is opened on first use: it brings a score of libraries
// (camera, display, message bus) that a start of the app never needs.
struct ZBar {
// decltype does not evaluate its operand, so the header supplies each exact signature without a
// link-time reference to the library.
#define VT_ZBAR_FN(name) decltype(&zbar::name) name = nullptr;
    VT_ZBAR_FN(zbar_image_scanner_create)
    VT_ZBAR_FN(zbar_image_scanner_set_config)
    VT_ZBAR_FN(zbar_image_scanner_destroy)
    VT_ZBAR_FN(zbar_image_create)
    VT_ZBAR_FN(zbar_image_set_format)
    VT_ZBAR_FN(zbar_image_set_size)
    VT_ZBAR_FN(zbar_image_set_data)
    VT_ZBAR_FN(zbar_image_destroy)
    VT_ZBAR_FN(zbar_scan_image)
    VT_ZBAR_FN(zbar_image_first_symbol)
    VT_ZBAR_FN(zbar_symbol_next)
    VT_ZBAR_FN(zbar_symbol_get_type)
    VT_ZBAR_FN(zbar_symbol_get_data)
    VT_ZBAR_FN(zbar_symbol_get_data_length)
#undef VT_ZBAR_FN
    bool ok = false;
};

// Loaded once, on the first call; a failed load is kept too and not tried again. The handle stays
// open, so the function pointers remain valid.
const ZBar& zbarLibrary() {
    static const ZBar lib = [] {
        ZBar z;
        void* h = dlopen("libzbar.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!h) return z;
        bool all = true;
        // A single missing function leaves ok false, so a partly matching library counts as
        // absent.
        auto load = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(h, name));
            all = all && fn;
        };
#define VT_ZBAR_LOAD(name) load(z.name, #name);
        VT_ZBAR_LOAD(zbar_image_scanner_create)
        VT_ZBAR_LOAD(zbar_image_scanner_set_config)
        VT_ZBAR_LOAD(zbar_image_scanner_destroy)
        VT_ZBAR_LOAD(zbar_image_create)
        VT_ZBAR_LOAD(zbar_image_set_format)
        VT_ZBAR_LOAD(zbar_image_set_size)
        VT_ZBAR_LOAD(zbar_image_set_data)
        VT_ZBAR_LOAD(zbar_image_destroy)
        VT_ZBAR_LOAD(zbar_scan_image)
        VT_ZBAR_LOAD(zbar_image_first_symbol)
        VT_ZBAR_LOAD(zbar_symbol_next)
        VT_ZBAR_LOAD(zbar_symbol_get_type)
        VT_ZBAR_LOAD(zbar_symbol_get_data)
        VT_ZBAR_LOAD(zbar_symbol_get_data_length)
#undef VT_ZBAR_LOAD
        z.ok = all;
        return z;
    }();
    return lib;
}

// Kinds without a case of their own map to QR, so a new symbology needs a case here and in the
// switch of readCodes().
zbar::zbar_symbol_type_t zbarType(CodeSymbology kind) {
    switch (kind) {
        case CodeSymbology::EAN13:
            return zbar::ZBAR_EAN13;
        case CodeSymbology::EAN8:
            return zbar::ZBAR_EAN8;
        case CodeSymbology::Code128:
            return zbar::ZBAR_CODE128;
        default:
            return zbar::ZBAR_QRCODE;
    }
}
}  // namespace

std::vector<ReadCode> readCodes(const Image& image, const std::vector<CodeSymbology>& kinds) {
    std::vector<ReadCode> found;
    const ZBar& zb = zbarLibrary();
    // A null image, an empty list of kinds and an unavailable library all give the same empty
    // result.
    if (image.isNull() || kinds.empty() || !zb.ok) return found;
    const int w = image.pixelWidth(), h = image.pixelHeight();
    const std::string rgba = image.rgba();
    // Grey levels over white, as a camera would see the picture on a white page.
    std::vector<uint8_t> grey(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < grey.size(); ++i) {
        const auto* p = reinterpret_cast<const uint8_t*>(&rgba[i * 4]);
        const int a = p[3];
        const int lum = (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000;
        // Blends with white by alpha, taking the colour as not yet multiplied by it: black at
        // alpha 128 becomes 255 * 127 / 255 = 127, and a fully transparent pixel becomes 255.
        grey[i] = static_cast<uint8_t>((lum * a + 255 * (255 - a)) / 255);
    }
    zbar::zbar_image_scanner_t* scanner = zb.zbar_image_scanner_create();
    // ZBAR_NONE addresses all symbologies at once. Switching them off first leaves just the
    // requested ones active.
    zb.zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    for (auto kind : kinds) zb.zbar_image_scanner_set_config(scanner, zbarType(kind), zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* img = zb.zbar_image_create();
    zb.zbar_image_set_format(img, zbar_fourcc('Y', '8', '0', '0'));
    zb.zbar_image_set_size(img, static_cast<unsigned>(w), static_cast<unsigned>(h));
    // No cleanup handler is given, so the image only borrows the buffer; grey must outlive img.
    zb.zbar_image_set_data(img, grey.data(), grey.size(), nullptr);
    if (zb.zbar_scan_image(scanner, img) > 0) {
        for (const zbar::zbar_symbol_t* s = zb.zbar_image_first_symbol(img); s; s = zb.zbar_symbol_next(s)) {
            ReadCode code;
            switch (zb.zbar_symbol_get_type(s)) {
                case zbar::ZBAR_EAN13:
                    code.symbology = CodeSymbology::EAN13;
                    break;
                case zbar::ZBAR_EAN8:
                    code.symbology = CodeSymbology::EAN8;
                    break;
                case zbar::ZBAR_CODE128:
                    code.symbology = CodeSymbology::Code128;
                    break;
                case zbar::ZBAR_QRCODE:
                    code.symbology = CodeSymbology::QR;
                    break;
                default:
                    // Continues the for loop, so a symbol of another type is left out of the
                    // result.
                    continue;
            }
            // Copied by length, which keeps zero bytes, and before the image that owns the symbols
            // is destroyed.
            code.text.assign(zb.zbar_symbol_get_data(s), zb.zbar_symbol_get_data_length(s));
            found.push_back(std::move(code));
        }
    }
    zb.zbar_image_destroy(img);
    zb.zbar_image_scanner_destroy(scanner);
    return found;
}

}  // namespace gfx
