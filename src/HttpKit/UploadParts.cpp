/*
 * Turns pictures into an array of single-key binary objects inside the request envelope.
 */
#include "HttpKit/UploadParts.h"

namespace httpkit {

void putJpegParts(fnd::Value& envelope, const char* key, const std::vector<gfx::Image>& images) {
    fnd::Value parts = fnd::Value::array();
    for (const auto& image : images) {
        auto jpeg = image.encodeJPEG(0.5);
        if (!jpeg) continue;
        fnd::Value part = fnd::Value::object();
        part[key] = fnd::Value::binary(std::vector<std::uint8_t>(jpeg->begin(), jpeg->end()));
        parts.push_back(std::move(part));
    }
    // Erasing also drops parts left by an earlier call, so a reused envelope does not carry old
    // pictures.
    if (parts.empty())
        envelope.erase(key);
    else
        envelope[key] = std::move(parts);
}

}  // namespace httpkit
