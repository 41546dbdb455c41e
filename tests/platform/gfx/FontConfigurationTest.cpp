/*
 * Lays text out as the app does and checks which font file and family draw each run. One table of
 * fonts, texts and expected runs serves both tests: the first under the settings the process
 * started with, the second while FONTCONFIG_FILE names a file that puts DejaVu Serif first. The
 * second test runs on a new thread, inside the lifetime of the object that swaps the settings, and
 * expects the same runs. The expected names are exact, so the table depends on which font files
 * the app supplies.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/TextLayout.h"
#include "support/TempDir.h"

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>
#include <pango/pangofc-font.h>

using namespace gfx;

namespace fonttest {

// The strings belong to the pattern, so they are copied into the result. A missing file or family
// reads as "?" rather than failing.
std::string fileAndFamily(FcPattern* p) {
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) return "?";
    FcPatternGetString(p, FC_FAMILY, 0, &family);
    return std::filesystem::path(reinterpret_cast<const char*>(file)).filename().string() + " " +
           (family ? reinterpret_cast<const char*>(family) : "?");
}

// The font file and family that draw each run of the text, as the app lays it out.
std::vector<std::string> runFonts(const std::string& text, const Font& font) {
    TextLayout layout(text, font);
    std::vector<std::string> runs;
    PangoLayoutIter* it = pango_layout_get_iter(layout.pangoLayout());
    // Pango's iterator starts on the first run, hence the do loop. It also gives a null run at the
    // end of each line, which is skipped.
    do {
        if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it))
            runs.push_back(fileAndFamily(pango_fc_font_get_pattern(PANGO_FC_FONT(run->item->analysis.font))));
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    return runs;
}

// Runs are listed in layout order and split by script as well as by font: "会员Ab" in PingFang SC
// gives two equal entries.
struct Case {
    Font font;
    const char* text;
    std::vector<std::string> runs;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {Font("Helvetica", 17, FontWeight::Bold), "12.30 ab", {"DejaVuSans-Bold.ttf DejaVu Sans"}},
        // A price alone is a run in the app's language (Chinese), which the system font draws.
        {Font("Helvetica", 17, FontWeight::Bold), "¥12.30", {"NotoSansCJK-Bold.ttc Noto Sans CJK SC"}},
        {Font("Helvetica", 14), "Ab", {"DejaVuSans.ttf DejaVu Sans"}},
        {Font("Arial", 14), "Ab", {"DejaVuSans.ttf DejaVu Sans"}},
        {Font::system(14), "会员价", {"NotoSansCJK-Regular.ttc Noto Sans CJK SC"}},
        {Font::boldSystem(14), "限时 ❤", {"NotoSansCJK-Bold.ttc Noto Sans CJK SC", "DejaVuSans-Bold.ttf DejaVu Sans"}},
        {Font("PingFang SC", 14),
         "会员Ab",
         {"NotoSansCJK-Regular.ttc Noto Sans CJK SC", "NotoSansCJK-Regular.ttc Noto Sans CJK SC"}},
        {Font("Unknown Family", 14),
         "中Ab",
         {"NotoSansCJK-Regular.ttc Noto Sans CJK SC", "DejaVuSans.ttf DejaVu Sans"}},
    };
    return all;
}

// The machine's font configuration (FONTCONFIG_FILE) for the length of one test.
class MachineFontConfiguration {
public:
    explicit MachineFontConfiguration(const std::string& path) {
        // Copied before setenv, which may invalidate the pointer getenv returned. No value means
        // the variable was unset, which the destructor must tell apart from an empty one.
        if (const char* old = std::getenv("FONTCONFIG_FILE")) previous_ = old;
        setenv("FONTCONFIG_FILE", path.c_str(), 1);
        // Fontconfig reads the variable when it loads its configuration, so the change takes
        // effect with this reload.
        FcInitReinitialize();
    }
    ~MachineFontConfiguration() {
        if (previous_)
            setenv("FONTCONFIG_FILE", previous_->c_str(), 1);
        else
            unsetenv("FONTCONFIG_FILE");
        FcInitReinitialize();
    }

private:
    std::optional<std::string> previous_;
};

// Asks fontconfig's current configuration directly, bypassing the app's layout. Both substitutions
// must come before FcFontMatch, and the result is copied before the patterns are destroyed.
std::string machineMatch(const char* family) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, p, &result);
    std::string found = match ? fileAndFamily(match) : "none";
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(p);
    return found;
}

}  // namespace fonttest

TEST(FontConfiguration, NamedFamiliesDrawWithTheAppsOwnFiles) {
    for (const auto& c : fonttest::cases()) {
        SCOPED_TRACE(c.font.description() + " " + c.text);
        EXPECT_EQ(fonttest::runFonts(c.text, c.font), c.runs);
    }
}

TEST(FontConfiguration, TheMachinesFontSettingsChangeNothing) {
    // A machine whose settings send every family the app names to another font, as ghostscript's
    // fonts send Helvetica to Nimbus Sans.
    testsupport::TempDir dir;
    const auto path = (dir.path() / "fonts.conf").string();
    {
        // The inner block closes the stream, so the file is complete before fontconfig loads it.
        std::ofstream out(path);
        out << R"(<?xml version="1.0"?><fontconfig>
<include ignore_missing="yes">/etc/fonts/fonts.conf</include>
<match target="pattern"><edit name="family" mode="prepend_first" binding="strong"><string>DejaVu Serif</string></edit></match>
</fontconfig>)";
    }
    {
        fonttest::MachineFontConfiguration machine(path);
        // Proves the settings are in force; without that the checks below could pass while testing
        // nothing. The thread is joined before machine is destroyed, so its layouts run under
        // these settings.
        ASSERT_EQ(fonttest::machineMatch("Helvetica"), "DejaVuSerif.ttf DejaVu Serif");

        // A font map made now, on a thread of its own, still resolves through the app's files.
        std::thread([] {
            for (const auto& c : fonttest::cases()) {
                SCOPED_TRACE(c.font.description() + " " + c.text);
                EXPECT_EQ(fonttest::runFonts(c.text, c.font), c.runs);
            }
        }).join();
    }
}
