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
// Text layout calls it before it reads the fonts: the pages read are owed a release.
void noteFontsRead();
// Lets the pages go when text has read the fonts since the last release and not within the last
// kFontPagesQuiet seconds of the app's clock; returns whether it did. The views' loop observer calls
// it in the app's idle time (ui::View::installLoopObservers), never between a tap and its frame: the
// frame showing what was read has been drawn by then. A screen that stays put while its content
// changes lets its pages go too.
bool releaseFontPagesWhenQuiet();
constexpr double kFontPagesQuiet = 0.5;
// Whether text has read the fonts since the last release.
bool fontPagesOwed();
// Releases made so far, by any caller.
uint64_t fontPageReleases();

namespace detail {
// Text drawn on this thread so far (each Context::drawText): whether a drawing read the fonts.
uint64_t& textDrawsOnThisThread();
}  // namespace detail

}  // namespace gfx
