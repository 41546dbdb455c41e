#pragma once
#include <vector>

#include "platform/foundation/Value.h"
#include "platform/gfx/Image.h"

namespace httpkit {

// Puts each picture under key as one JPEG file part of the form (quality 0.5), in order; nothing
// when there are no pictures (or none can be encoded).
void putJpegParts(fnd::Value& envelope, const char* key, const std::vector<gfx::Image>& images);

}  // namespace httpkit
