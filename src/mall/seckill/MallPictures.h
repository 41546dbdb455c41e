#pragma once
#include <string>

namespace gfx {
class Image;
}

// The search and flash-sale pictures the assets catalogue lacks, drawn here once (simple shapes of
// our own) and added to the catalogue; any other name is the kit's.
gfx::Image mallPicture(const std::string& name);
