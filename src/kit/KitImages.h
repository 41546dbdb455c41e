#pragma once
#include <string>

namespace gfx {
class Image;
}

// The app's pictures. A picture of the assets catalogue wins; a name the
// catalogue lacks and the kit knows is drawn here once (simple shapes and
// text of our own) and added to the catalogue; anything else is the
// catalogue's labelled placeholder.
gfx::Image kitImage(const std::string& name);
// The same picture, but one drawn here is not kept in the catalogue: for large
// pictures whose holder lets them go once they are out of view.
gfx::Image kitImageNotKept(const std::string& name);
// A picture in its "_i6" variant on 4.7-inch screens when one exists (autoLayoutImageName).
gfx::Image kitImageWithNamedAutoLayout(const std::string& name);
