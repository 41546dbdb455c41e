// Shows that the leak check sees leaks through our own code beside the text libraries' caches:
// "clean" draws text and leaks nothing (the suppressions cover what fontconfig keeps); "leak" does
// the same and keeps one surface made by our image code, which the leak check must report.
#include <cairo.h>

#include <cstdio>
#include <cstring>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextLayout.h"

int main(int argc, char** argv) {
    bool leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
    gfx::Image drawn = gfx::Image::draw({120, 40}, 2, [](gfx::Context& ctx) {
        gfx::TextLayout text("会员 Vantoria", gfx::Font::system(15));
        text.draw(ctx, {4, 4});
    });
    if (leak) {
        gfx::Image kept = gfx::Image::blank(8, 8);
        cairo_surface_reference(kept.surface());  // never released
    }
    std::printf("drew %dx%d\n", drawn.pixelWidth(), drawn.pixelHeight());
    return 0;
}
