#pragma once
#include <string>

namespace gfx {
class Image;
}

// The shell's pictures. A picture of the assets catalogue wins; a name the
// catalogue lacks and the shell knows is drawn here once (simple shapes and
// text of our own) and added to the catalogue; anything else is the
// catalogue's labelled placeholder.
gfx::Image shellImage(const std::string& name);
