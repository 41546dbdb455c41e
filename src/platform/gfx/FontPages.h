#pragma once
#include <cstddef>
#include <cstdint>

namespace gfx {

// FreeType and HarfBuzz keep each font file mapped for the life of the process, and every glyph
// read maps the 64 KiB of the file around it as well (the kernel's fault-around, which no advice on
// the mapping turns off). A few hundred Chinese glyphs thus leave most of a 19 MiB font counted
// against the app, though cairo keeps the glyphs it drew as bitmaps and never reads them again.
// This lets the pages of the mapped font files go: they are clean, and the next read of one maps
// it again from the file, so nothing drawn changes. Returns the bytes of the mappings let go.
size_t releaseFontPages();
// The same at most twice a second (on the app's clock): text layout calls it before it reads the fonts, so
// a screen that stays put while its content changes lets them go too.
void releaseFontPagesNowAndThen();

namespace detail {
// Text drawn on this thread so far (each Context::drawText): whether a drawing read the fonts.
uint64_t& textDrawsOnThisThread();
}  // namespace detail

}  // namespace gfx
