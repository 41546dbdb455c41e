#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pango/pango.h>

#include "platform/gfx/Font.h"
#include "platform/ui/WebTextBreaks.h"

namespace ui::detail {

// Measures a paragraph of plain text the way gfx::TextLayout (Pango) breaks it into lines, without
// laying it out: Pango shapes every run of every paragraph, where a long page repeats the same few
// thousand characters. Here each stretch between two line-break opportunities is shaped once per
// text and run and its width kept, and the lines are filled greedily from those widths, as Pango
// fills them. It answers only for paragraphs where that is provably the same as Pango's own
// layout: characters of the CJK, fullwidth and printable ASCII ranges, no blanks, all in the
// font's own face (one line height), no stretch wider than a line (Pango would break inside it).
// Anything else answers nullopt and the caller lays the paragraph out.
class WebTextMeasure {
public:
    WebTextMeasure(const gfx::Font& font, double maxWidth);
    ~WebTextMeasure();
    WebTextMeasure(const WebTextMeasure&) = delete;
    WebTextMeasure& operator=(const WebTextMeasure&) = delete;

    // The top of the empty line after `paragraph` followed by a line end, in points: the height the
    // paragraph takes in a longer text. Nullopt when the paragraph needs a real layout.
    std::optional<double> paragraphHeight(std::string_view paragraph);

private:
    PangoFont* fontFor(PangoLanguage* language, unsigned int c);
    int partWidth(PangoFont* font, int script, PangoLanguage* language, std::string_view part);
    void releaseFonts();

    gfx::Font font_;
    PangoFontDescription* desc_ = nullptr;
    int maxWidth_ = 0;     // Pango units
    int lineHeight_ = -1;  // Pango units; -1: the font's lines do not all take one height
    std::string face_;     // the primary face's description
    // Shaped widths by language, script and text; parts of one or two characters by the index of
    // their language and script in contexts_ and their characters.
    std::unordered_map<std::string, int> widths_;
    std::unordered_map<unsigned long long, int> shortWidths_;
    std::vector<std::pair<PangoLanguage*, int>> contexts_;
    int contextIndex(PangoLanguage* language, int script);
    // The language a script run is shaped with, by script, for the context's language.
    PangoLanguage* languageFor(PangoLanguage* base, PangoScript script);
    std::array<PangoLanguage*, 256> languages_{};
    PangoLanguage* languagesBase_ = nullptr;
    // By language and character, the font Pango's itemizer picks; nullptr: not the primary face.
    struct Fonts {
        std::array<PangoFont*, 128> ascii{};
        std::array<bool, 128> asciiKnown{};
        std::unordered_map<unsigned int, PangoFont*> others;
    };
    std::unordered_map<PangoLanguage*, Fonts> fonts_;
    PangoLanguage* lastLanguage_ = nullptr;
    Fonts* lastFonts_ = nullptr;
    std::unordered_map<PangoLanguage*, PangoFontset*> fontsets_;
    std::string key_;
    // Per paragraph: its characters, where each starts, break places and script runs.
    std::vector<gunichar> chars_;
    std::vector<int> offsets_;
    std::vector<unsigned char> flags_;
    std::vector<WebScriptRun> runs_;
    std::vector<PangoLogAttr> attrs_;
};

}  // namespace ui::detail
