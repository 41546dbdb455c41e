#pragma once
// The app's own font configuration (internal to gfx): the font files of the packages the app
// installs and the families the code names mapped to them, so the same build draws the same pixels
// whatever other fonts or font settings the machine has.
typedef struct _FcConfig FcConfig;
typedef struct _PangoFontMap PangoFontMap;

namespace gfx::detail {

// Built at its first use and kept for the process.
FcConfig* fontConfiguration();
// A new Pango font map (the caller owns the reference) that resolves through fontConfiguration().
PangoFontMap* newFontMap();

}  // namespace gfx::detail
