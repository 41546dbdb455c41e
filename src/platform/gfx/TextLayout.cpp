/*
 * Lays out attributed text with Pango and answers questions about size, lines and positions from
 * the result. Setters store a value and, where it affects the layout, drop the cached result; the
 * next query runs build(), which sets up a PangoLayout, adjusts its line breaks, applies the
 * limits and keeps the figures for later queries. Callers speak points and UTF-16 indices, while
 * Pango works in its own units and byte offsets, so values are converted at that border.
 */
#include "platform/gfx/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/gfx/FontPages.h"
#include "platform/gfx/TextEngine.h"

namespace gfx {

// The outcome of one build(), which owns the Pango layout. totalLines counts what Pango laid out,
// visibleLines what is left after the line and height limits; width and height, in points, cover
// the visible lines only.
struct TextLayout::Built {
    PangoLayout* layout = nullptr;
    int totalLines = 0;
    int visibleLines = 0;
    double width = 0, height = 0;
    bool truncated = false;
    ~Built() {
        if (layout) g_object_unref(layout);
    }
};

namespace {
// Limits an attribute to the bytes from start up to, but not including, end. It returns the same
// object so that the call can sit inside an insert, which hands ownership to the list.
PangoAttribute* ranged(PangoAttribute* a, size_t start, size_t end) {
    a->start_index = (guint)start;
    a->end_index = (guint)end;
    return a;
}

// Pango measures in ints of 1/1024 point; a size of a million points (meaning "no limit") would
// not fit. To the nearest unit: a width that went through a frame's arithmetic (65 read back as
// 64.99999999999999) must still hold the text that measured 65, not cut it a unit short.
int pangoUnits(double points) {
    // The clamp comes before the cast, because converting a double outside the int range is
    // undefined.
    return (int)std::clamp(std::round(points * PANGO_SCALE), (double)INT_MIN, (double)INT_MAX);
}

// Maps 0..1 to 0..65535, so 0.5 becomes 32768; values outside the range are clamped first.
guint16 channel16(double v) { return (guint16)std::lround(std::clamp(v, 0.0, 1.0) * 65535); }

// Characters of a line, trailing blanks and line ends left out.
int charsOnLine(const char* text, PangoLayoutLine* line) {
    // Line positions are byte offsets into the layout's own text, so text must come from the same
    // layout as line.
    const char* start = text + line->start_index;
    const char* end = start + line->length;
    while (end > start) {
        const char* prev = g_utf8_prev_char(end);
        gunichar c = g_utf8_get_char(prev);
        if (!g_unichar_isspace(c) && c != 0x2028 && c != 0x2029) break;
        end = prev;
    }
    return (int)g_utf8_strlen(start, end - start);
}

// The phone's standard line breaking does not leave one character alone on the last line of a
// wrapped paragraph ("即将开" over "始"): it takes the character before it down as well ("即将" over
// "开始"), when the line above keeps at least two characters and the text still takes as many lines.
void pushOutOrphan(PangoLayout* l) {
    int count = pango_layout_get_line_count(l);
    // A single line has no line above it to take a character from.
    if (count < 2) return;
    PangoLayoutLine* last = pango_layout_get_line_readonly(l, count - 1);
    PangoLayoutLine* above = pango_layout_get_line_readonly(l, count - 2);
    // A last line that starts a paragraph was not produced by wrapping, so a lone character there
    // is left alone.
    if (!last || !above || last->is_paragraph_start) return;
    const char* text = pango_layout_get_text(l);
    // Three characters above are needed so that two remain after one moves down.
    if (charsOnLine(text, last) != 1 || charsOnLine(text, above) < 3) return;
    // No break between the orphan and the character before it.
    const char* orphan = text + last->start_index;
    // Steps back over blanks to the last real character, so the unbreakable range covers that
    // character, the blanks and the orphan. The start of the line above bounds the search.
    const char* before = g_utf8_prev_char(orphan);
    while (before > text + above->start_index && g_unichar_isspace(g_utf8_get_char(before)))
        before = g_utf8_prev_char(before);
    PangoAttrList* original = pango_layout_get_attributes(l);
    // kept preserves the attributes as they were, for putting back; the trial range goes into a
    // second copy.
    PangoAttrList* kept = original ? pango_attr_list_copy(original) : pango_attr_list_new();
    PangoAttrList* joined = pango_attr_list_copy(kept);
    pango_attr_list_insert(joined, ranged(pango_attr_allow_breaks_new(FALSE), (size_t)(before - text),
                                          (size_t)(g_utf8_next_char(orphan) - text)));
    // New attributes make Pango lay the text out again, so last and above must not be used from
    // here on. The text itself is unchanged and its pointer stays valid.
    pango_layout_set_attributes(l, joined);
    pango_attr_list_unref(joined);
    int after = pango_layout_get_line_count(l);
    PangoLayoutLine* newLast = after == count ? pango_layout_get_line_readonly(l, after - 1) : nullptr;
    // The trial is undone if it changed the number of lines, left the last line with fewer than
    // two characters or caused an ellipsis.
    if (!newLast || charsOnLine(text, newLast) < 2 || pango_layout_is_ellipsized(l))
        pango_layout_set_attributes(l, kept);
    pango_attr_list_unref(kept);
}

// Where each run of a number starts and ends (bytes): digits, with a point or comma between two
// of them ("1206", "1.82", "12,800").
std::vector<std::pair<size_t, size_t>> numberRuns(const char* text) {
    std::vector<std::pair<size_t, size_t>> runs;
    const char* end = text + std::strlen(text);
    const char* p = text;
    while (p < end) {
        if (!g_unichar_isdigit(g_utf8_get_char(p))) {
            p = g_utf8_next_char(p);
            continue;
        }
        const char* start = p;
        int digits = 0;
        while (p < end) {
            gunichar c = g_utf8_get_char(p);
            const char* next = g_utf8_next_char(p);
            if (g_unichar_isdigit(c)) {
                ++digits;
            } else if (!((c == '.' || c == ',') && next < end && g_unichar_isdigit(g_utf8_get_char(next)))) {
                // A separator counts only when a digit follows, so "12,800." gives the run
                // "12,800" without the final point.
                break;
            }
            p = next;
        }
        // A lone digit cannot be split and needs no protection: "B1 1206" yields only bytes 3 to
        // 7.
        if (digits > 1) runs.emplace_back((size_t)(start - text), (size_t)(p - text));
    }
    return runs;
}

// Char wrap (and a word too long for its line) may break anywhere, also inside a number: "B座1"
// over "206". A number stays on one line; where one is wider than the line itself it still breaks.
void keepNumbersWhole(PangoLayout* l, double maxWidth) {
    auto runs = numberRuns(pango_layout_get_text(l));
    if (runs.empty()) return;
    // As in pushOutOrphan(), the present attributes are copied first so that they can be restored.
    PangoAttrList* original = pango_layout_get_attributes(l);
    PangoAttrList* kept = original ? pango_attr_list_copy(original) : pango_attr_list_new();
    PangoAttrList* whole = pango_attr_list_copy(kept);
    for (auto [start, end] : runs)
        pango_attr_list_insert(whole, ranged(pango_attr_allow_breaks_new(FALSE), start, end));
    pango_layout_set_attributes(l, whole);
    pango_attr_list_unref(whole);
    // The lines are compared in Pango units, rounded just as the layout's width was.
    const int limit = pangoUnits(maxWidth);
    bool overflows = false;
    for (GSList* line = pango_layout_get_lines_readonly(l); line && !overflows; line = line->next) {
        PangoRectangle logical;
        pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(line->data), nullptr, &logical);
        overflows = logical.width > limit;
    }
    // One line over the limit brings back the earlier attributes for the whole text, so the other
    // numbers lose their protection too.
    if (overflows) pango_layout_set_attributes(l, kept);
    pango_attr_list_unref(kept);
}
}  // namespace

TextLayout::TextLayout() = default;
TextLayout::TextLayout(AttributedString text) : text_(std::move(text)) {}
TextLayout::TextLayout(std::string text, const Font& font, const Color& color) : text_(std::move(text), font, color) {}
// Leaves out the built result, because the Pango layout belongs to one object; the copy lays out
// its text again when first queried.
TextLayout::TextLayout(const TextLayout& o)
    : text_(o.text_),
      alignment_(o.alignment_),
      breakMode_(o.breakMode_),
      maxWidth_(o.maxWidth_),
      maxHeight_(o.maxHeight_),
      numberOfLines_(o.numberOfLines_),
      lineSpacing_(o.lineSpacing_),
      singleLine_(o.singleLine_) {}
TextLayout& TextLayout::operator=(const TextLayout& o) {
    if (this != &o) {
        // Assigning through a temporary also replaces the old built result with the copy's empty
        // one.
        TextLayout copy(o);
        *this = std::move(copy);
    }
    return *this;
}
// A move takes the built result along, so the target need not lay out again.
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;
TextLayout::~TextLayout() = default;

void TextLayout::invalidate() { built_.reset(); }
void TextLayout::setText(std::string text) {
    text_.text = std::move(text);
    // Runs refer to positions in the old text, so they go with it; the base font and colour stay.
    text_.runs.clear();
    invalidate();
}
void TextLayout::setAttributedText(AttributedString text) {
    text_ = std::move(text);
    invalidate();
}
void TextLayout::setFont(const Font& f) {
    text_.font = f;
    invalidate();
}
// build() reads only the colours of runs, not this base colour, so the existing layout stays
// valid.
void TextLayout::setColor(const Color& c) { text_.color = c; }
void TextLayout::setAlignment(TextAlignment a) {
    alignment_ = a;
    invalidate();
}
void TextLayout::setLineBreakMode(LineBreakMode m) {
    breakMode_ = m;
    invalidate();
}
void TextLayout::setMaxWidth(double w) {
    maxWidth_ = w;
    invalidate();
}
void TextLayout::setMaxHeight(double h) {
    maxHeight_ = h;
    invalidate();
}
void TextLayout::setNumberOfLines(int n) {
    // 0 stands for no limit, and negative counts are turned into it.
    numberOfLines_ = std::max(0, n);
    invalidate();
}
void TextLayout::setLineSpacing(double s) {
    lineSpacing_ = s;
    invalidate();
}
void TextLayout::setSingleLine(bool s) {
    singleLine_ = s;
    invalidate();
}

// Does the layout work for all queries and returns at once while a result is cached. The order
// matters: text and attributes first, then width and ellipsis, then the break adjustments, and
// last the measuring, which depends on all of them.
void TextLayout::build() const {
    if (built_) return;
    noteFontsRead();
    auto b = std::make_unique<Built>();
    PangoLayout* l = pango_layout_new(detail::pangoContext());
    b->layout = l;
    PangoFontDescription* desc = text_.font.makePangoDescription();
    pango_layout_set_font_description(l, desc);
    // The layout made its own copy of the description.
    pango_font_description_free(desc);
    const std::string& s = text_.text;
    if (g_utf8_validate(s.data(), (gssize)s.size(), nullptr)) {
        pango_layout_set_text(l, s.data(), (int)s.size());
    } else {
        // Bad bytes from outside become U+FFFD instead of a Pango warning.
        gchar* valid = g_utf8_make_valid(s.data(), (gssize)s.size());
        pango_layout_set_text(l, valid, -1);
        g_free(valid);
    }

    PangoAttrList* attrs = pango_attr_list_new();
    for (auto& run : text_.runs) {
        size_t start = detail::utf16ToByte(s, run.location);
        size_t end = detail::utf16ToByte(s, run.location + run.length);
        // Offsets are clamped to the end of the text, so a run lying wholly past it comes out
        // empty and is skipped.
        if (end <= start) continue;
        const TextAttributes& a = run.attributes;
        if (a.font) {
            PangoFontDescription* d = a.font->makePangoDescription();
            pango_attr_list_insert(attrs, ranged(pango_attr_font_desc_new(d), start, end));
            pango_font_description_free(d);
        }
        if (a.color) {
            // Pango's colour attributes carry no alpha, so opacity needs a second attribute over
            // the same range.
            pango_attr_list_insert(attrs, ranged(pango_attr_foreground_new(channel16(a.color->r), channel16(a.color->g),
                                                                           channel16(a.color->b)),
                                                 start, end));
            pango_attr_list_insert(attrs, ranged(pango_attr_foreground_alpha_new(channel16(a.color->a)), start, end));
        }
        if (a.backgroundColor) {
            auto& c = *a.backgroundColor;
            pango_attr_list_insert(
                attrs, ranged(pango_attr_background_new(channel16(c.r), channel16(c.g), channel16(c.b)), start, end));
            pango_attr_list_insert(attrs, ranged(pango_attr_background_alpha_new(channel16(c.a)), start, end));
        }
        if (a.underline)
            pango_attr_list_insert(attrs, ranged(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), start, end));
        if (a.strikethrough) pango_attr_list_insert(attrs, ranged(pango_attr_strikethrough_new(TRUE), start, end));
    }
    // A word broken across lines keeps its characters as they are: no hyphen is drawn that the
    // text does not hold (an e-mail or web address would read wrong).
    pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
    pango_layout_set_attributes(l, attrs);
    pango_attr_list_unref(attrs);

    switch (alignment_) {
        case TextAlignment::Left:
            pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
            break;
        case TextAlignment::Center:
            pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
            break;
        case TextAlignment::Right:
            pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
            break;
        case TextAlignment::Justified:
            pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
            pango_layout_set_justify(l, TRUE);
            break;
    }
    if (lineSpacing_ != 0) pango_layout_set_spacing(l, (int)std::lround(lineSpacing_ * PANGO_SCALE));

    bool truncating = breakMode_ == LineBreakMode::TruncateHead || breakMode_ == LineBreakMode::TruncateTail ||
                      breakMode_ == LineBreakMode::TruncateMiddle;
    bool oneLine = singleLine_ || numberOfLines_ == 1;
    bool hasWidth = maxWidth_ > 0;
    // Without a width, lines end only at the breaks the text itself holds.
    if (hasWidth) pango_layout_set_width(l, pangoUnits(maxWidth_));
    pango_layout_set_wrap(l, breakMode_ == LineBreakMode::CharWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    if (truncating && hasWidth) {
        pango_layout_set_ellipsize(l, breakMode_ == LineBreakMode::TruncateHead     ? PANGO_ELLIPSIZE_START
                                      : breakMode_ == LineBreakMode::TruncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                    : PANGO_ELLIPSIZE_END);
        // Pango reads a negative height as a number of lines per paragraph and a positive one as a
        // height for the whole layout. A height limit takes precedence over the line count here,
        // and the loop below still applies the count. INT_MIN allows so many lines that it amounts
        // to no limit.
        if (oneLine)
            pango_layout_set_height(l, -1);
        else if (numberOfLines_ > 0 && maxHeight_ <= 0)
            pango_layout_set_height(l, -numberOfLines_);
        else if (maxHeight_ > 0)
            pango_layout_set_height(l, pangoUnits(maxHeight_));
        else
            pango_layout_set_height(l, INT_MIN);
    }

    // Numbers come first because protecting them can move the breaks that the orphan check looks
    // at. pushOutOrphan() starts from the attributes set here, so the protected ranges survive it.
    if (hasWidth && !oneLine) keepNumbersWhole(l, maxWidth_);
    // In ellipsized text the last line is not the wrapped end of the paragraph, so it is left as
    // it is.
    if (hasWidth && !oneLine && !pango_layout_is_ellipsized(l)) pushOutOrphan(l);

    b->truncated = pango_layout_is_ellipsized(l);
    b->totalLines = pango_layout_get_line_count(l);
    // Lines that fit the line-count and height limits (Pango ellipsizing
    // has already applied them when truncating).
    int limit = b->totalLines;
    if (numberOfLines_ > 0) limit = std::min(limit, numberOfLines_);
    if (singleLine_) limit = std::min(limit, 1);
    double maxW = 0, bottom = 0;
    int visible = 0;
    PangoLayoutIter* it = pango_layout_get_iter(l);
    do {
        if (visible >= limit) break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        double lineBottom = (logical.y + logical.height) / (double)PANGO_SCALE;
        if (maxHeight_ > 0 && visible > 0 && lineBottom > maxHeight_ + 0.01) break;
        maxW = std::max(maxW, logical.width / (double)PANGO_SCALE);
        bottom = lineBottom;
        ++visible;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    // Pango gives an empty text one line as high as the font, but here it counts as no lines and
    // no height.
    if (s.empty()) {
        visible = 0;
        bottom = 0;
    }
    // Lines cut off by the limits count as truncation even when no ellipsis was drawn.
    if (visible < b->totalLines && !s.empty()) b->truncated = true;
    b->visibleLines = visible;
    b->width = maxW;
    b->height = bottom;
    built_ = std::move(b);
}

Size TextLayout::exactSize() const {
    build();
    return {built_->width, built_->height};
}

Size TextLayout::size() const {
    Size e = exactSize();
    // Tiny float noise must not add a whole point.
    double w = std::ceil(e.width - 1e-6), h = std::ceil(e.height - 1e-6);
    // Wrapped text reports no more than the limit rounded up: 70.2 wide under a limit of 64.5
    // gives 65. Single-line text is not capped.
    if (maxWidth_ > 0 && !singleLine_) w = std::min(w, std::ceil(maxWidth_ - 1e-6));
    // An empty text reaches this point as ceil(-1e-6), a negative zero, which max turns into a
    // plain 0.
    return {std::max(0.0, w), std::max(0.0, h)};
}

int TextLayout::lineCount() const {
    build();
    return built_->visibleLines;
}

bool TextLayout::isTruncated() const {
    build();
    return built_->truncated;
}

double TextLayout::firstBaseline() const {
    build();
    // Measured from the top of the layout to the first line's baseline.
    return pango_layout_get_baseline(built_->layout) / (double)PANGO_SCALE;
}

double TextLayout::inkOffsetX() const {
    build();
    PangoRectangle logical;
    pango_layout_get_extents(built_->layout, nullptr, &logical);
    // This is the left edge of the logical extents, so it reflects alignment: text 40 wide,
    // centred in a width of 100, gives 30.
    return logical.x / (double)PANGO_SCALE;
}

std::vector<Rect> TextLayout::lineBoxes() const {
    build();
    std::vector<Rect> out;
    const int shown = built_->visibleLines;
    PangoLayoutIter* it = pango_layout_get_iter(built_->layout);
    int line = 0;
    do {
        // Lines without width are counted but get no box, so there can be fewer boxes than
        // lineCount() says.
        if (line++ >= shown) break;
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        if (logical.width > 0)
            out.push_back({logical.x / double(PANGO_SCALE), logical.y / double(PANGO_SCALE),
                           logical.width / double(PANGO_SCALE), logical.height / double(PANGO_SCALE)});
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    return out;
}

double TextLayout::smallestFontSize() const {
    // The base font counts even where runs with their own fonts cover the whole text.
    double smallest = text_.font.size;
    for (const auto& run : text_.runs)
        if (run.attributes.font) smallest = std::min(smallest, run.attributes.font->size);
    return smallest;
}

// The pointer is borrowed: it lasts until a setter drops the result or this object goes away.
PangoLayout* TextLayout::pangoLayout() const {
    build();
    return built_->layout;
}

void TextLayout::draw(Context& ctx, Point origin) const { ctx.drawText(*this, origin); }

void TextLayout::drawInRect(Context& ctx, const Rect& rect) const {
    // A layout with its own width takes only the position from the rect.
    if (maxWidth_ > 0) {
        ctx.drawText(*this, rect.origin);
        return;
    }
    // The limits go on a copy, so this object's settings and cached result stay as they are; the
    // copy is laid out afresh on each such call.
    TextLayout copy(*this);
    copy.setMaxWidth(rect.size.width);
    if (maxHeight_ <= 0 && rect.size.height > 0) copy.setMaxHeight(rect.size.height);
    ctx.drawText(copy, rect.origin);
}

std::optional<size_t> TextLayout::indexAt(Point p) const {
    build();
    Size s = exactSize();
    // The height covers the visible lines only, so points below them hit nothing.
    if (p.y < 0 || p.y > s.height) return std::nullopt;
    int index = 0, trailing = 0;
    // Pango returns false for a point beside the line, which gives no index either. trailing goes
    // unused: the result is the character that was hit, not the nearest caret position.
    if (!pango_layout_xy_to_index(built_->layout, (int)(p.x * PANGO_SCALE), (int)(p.y * PANGO_SCALE), &index,
                                  &trailing))
        return std::nullopt;
    return detail::byteToUtf16(text_.text, (size_t)index);
}

std::optional<std::string> TextLayout::linkAt(Point p) const {
    auto i = indexAt(p);
    if (!i) return std::nullopt;
    return text_.linkAt(*i);
}

// The way back from indexAt(). An index past the end is clamped to the end of the text, and Pango
// gives right-to-left characters a negative width, which Rect allows.
Rect TextLayout::rectForIndex(size_t index) const {
    build();
    PangoRectangle r;
    pango_layout_index_to_pos(built_->layout, (int)detail::utf16ToByte(text_.text, index), &r);
    return {r.x / (double)PANGO_SCALE, r.y / (double)PANGO_SCALE, r.width / (double)PANGO_SCALE,
            r.height / (double)PANGO_SCALE};
}

Size measureText(std::string_view text, const Font& font, double maxWidth) {
    TextLayout l(std::string(text), font);
    // With no positive width the text is measured unwrapped.
    if (maxWidth > 0) l.setMaxWidth(maxWidth);
    return l.size();
}

}  // namespace gfx
