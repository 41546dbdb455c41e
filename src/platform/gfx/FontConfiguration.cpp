#include "platform/gfx/FontConfiguration.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <cstdio>

namespace gfx::detail {
namespace {

// The folders are those of the Debian packages scripts/install-deps installs (fonts-noto-cjk,
// fonts-dejavu-core); their caches are fontconfig's usual ones. Only the named files are taken:
// another weight of the same family in those folders (fonts-noto-cjk-extra) would change what a
// weight between Regular and Bold draws.
//
// The families are mapped as the pictures were first drawn: the system family and the platform's
// Chinese families draw with Noto Sans CJK SC; a Latin family (Helvetica, Arial) draws Latin text
// with DejaVu Sans, while a run of Chinese text or of digits and signs around it takes Noto Sans
// CJK SC first; a family the configuration does not know falls back the same way.
constexpr const char* kConfiguration = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts/opentype/noto</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <selectfont>
    <rejectfont><glob>*</glob></rejectfont>
    <acceptfont>
      <glob>/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc</glob>
      <glob>/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf</glob>
      <glob>/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf</glob>
    </acceptfont>
  </selectfont>

  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias binding="same"><family>PingFang SC</family><accept><family>Noto Sans CJK SC</family></accept></alias>
  <alias binding="same"><family>Heiti SC</family><accept><family>Noto Sans CJK SC</family></accept></alias>
  <alias binding="same"><family>STHeiti</family><accept><family>Noto Sans CJK SC</family></accept></alias>
  <alias binding="same"><family>Helvetica</family><default><family>sans-serif</family></default></alias>
  <alias binding="same"><family>Helvetica Neue</family><default><family>sans-serif</family></default></alias>
  <alias binding="same"><family>Arial</family><default><family>sans-serif</family></default></alias>
  <match target="pattern">
    <test name="lang"><string>zh-cn</string></test>
    <test name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Noto Sans CJK SC</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>DejaVu Sans</family><family>Noto Sans CJK SC</family></prefer></alias>
</fontconfig>
)";

FcConfig* build() {
    FcConfig* config = FcConfigCreate();
    if (config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kConfiguration), FcTrue) &&
        FcConfigBuildFonts(config)) {
        FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
        if (fonts && fonts->nfont > 0) return config;
    }
    if (config) FcConfigDestroy(config);
    // Text drawn in the machine's fonts beats no text at all; the pictures will say so.
    std::fprintf(stderr,
                 "gfx: the app's fonts are missing (scripts/install-deps installs them); using the machine's\n");
    return nullptr;
}

}  // namespace

FcConfig* fontConfiguration() {
    static FcConfig* const config = build();
    return config;
}

PangoFontMap* newFontMap() {
    PangoFontMap* map = pango_cairo_font_map_new();
    FcConfig* config = fontConfiguration();
    if (config && PANGO_IS_FC_FONT_MAP(map)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config);
    return map;
}

}  // namespace gfx::detail
