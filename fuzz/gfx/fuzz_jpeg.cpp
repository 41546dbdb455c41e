// fuzz-libs: vt_gfx
// JPEG bytes as a server sends pictures, through the decoder: it never crashes and never allocates
// for a picture above the pixel limit; what it decodes can be drawn and encoded again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/foundation/Settings.h"
#include "platform/gfx/Image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A lower limit than the app's keeps each run short; the checks are the same.
    fnd::Settings::shared().loadValue(fnd::Value{{"limits", {{"imageMaxPixels", 1 << 20}}}}, "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    gfx::Image image = gfx::Image::decode(bytes, 2);
    if (image.isNull()) return 0;
    if (int64_t(image.pixelWidth()) * image.pixelHeight() > gfx::Image::maxPixels()) std::abort();
    if (image.pixelWidth() * image.pixelHeight() <= 64 * 64) {
        auto jpeg = image.encodeJPEG(0.8);
        if (!jpeg || gfx::Image::decode(*jpeg).pixelWidth() != image.pixelWidth()) std::abort();
        (void)image.scaledTo({8, 8}).rgba();
    }
    return 0;
}
