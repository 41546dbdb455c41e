// fuzz-libs: vt_gfx
// PNG bytes as a server sends pictures, through the decoder: it never crashes, never allocates for a
// picture above the pixel limit, and what it decodes survives our own encoder.
#include <cstdint>
#include <cstdlib>
#include <cstring>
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
        auto again = gfx::Image::decode(*image.encodePNG(), 2);
        if (again.rgba() != image.rgba()) std::abort();
    }
    return 0;
}
