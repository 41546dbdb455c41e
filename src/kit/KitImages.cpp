/*
 * Supplies pictures by name, drawing on demand the ones the shared catalogue lacks. A table built
 * on first use ties each name to a size and a painter, and the small drawing functions above it do
 * the painting, most of the text going through one centring helper. Lookups go to the catalogue
 * first, then to the table, and end at the catalogue's own answer for a name that neither holds.
 * What is drawn is either stored in the catalogue, so that later lookups stop there, or handed to
 * the caller alone and drawn again next time.
 */
#include "kit/KitImages.h"

#include "kit/MainScreen.h"

#include <cstring>
#include <functional>
#include <map>

#include "core/views/ImageAddition.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"

namespace {

using gfx::Color;
using gfx::Context;
using gfx::Rect;
using gfx::Size;

const Color kBrand = Color::fromHex(0xA02E2A);
const Color kSelected = Color::fromHex(0xAD1F24);
const Color kIconGray = Color::rgb255(146, 146, 146);

// The rectangle's width goes to the layout as its maximum width, and the height left over is split
// evenly above and below: text 20 high in a box of 24 starts 2 points down. Text taller than the
// box gives a negative offset and so sticks out equally at both ends.
void centredText(Context& ctx, const std::string& text, const Rect& r, double size, const Color& c, bool bold = false) {
    gfx::TextLayout t(text, bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size), c);
    t.setAlignment(gfx::TextAlignment::Center);
    t.setMaxWidth(r.width());
    auto s = t.size();
    ctx.drawText(t, {r.x(), r.y() + (r.height() - s.height) / 2});
}

// Coordinates are for a 25-point grid whose middle is x = 12.5, so a caller with another picture
// size must scale the context first. Any number other than 1, 2 or 3 gets the person.
void tabIcon(Context& ctx, int which, const Color& c) {
    ctx.setStrokeColor(c);
    ctx.setFillColor(c);
    ctx.setLineWidth(2);
    switch (which) {
        case 1:  // a shop front
            ctx.beginPath();
            ctx.moveTo({3, 11});
            ctx.lineTo({12.5, 3});
            ctx.lineTo({22, 11});
            ctx.stroke();
            ctx.strokeRect({6, 11, 13, 11});
            break;
        case 2:  // a map pin
            ctx.strokeEllipse({6.5, 3, 12, 12});
            ctx.beginPath();
            ctx.moveTo({8, 13});
            ctx.lineTo({12.5, 22});
            ctx.lineTo({17, 13});
            ctx.stroke();
            break;
        case 3:  // a coupon
            ctx.strokeRect({3, 6, 19, 13});
            centredText(ctx, "券", {3, 6, 19, 13}, 10, c, true);
            break;
        default:  // a person
            ctx.strokeEllipse({8.5, 3, 8, 8});
            ctx.beginPath();
            // The arc's ends lie at x = 4.5 and 20.5, level with its centre at y = 22, so it forms
            // the shoulders under the head drawn above.
            ctx.arc({12.5, 22}, 8, 3.14159, 0, true);
            ctx.stroke();
            break;
    }
}

// The points are fixed for a 12 x 20 picture. They keep 2 points from its edges because the
// 2.5-point stroke spreads 1.25 to either side of the path.
void chevron(Context& ctx, const Color& c) {
    ctx.setStrokeColor(c);
    ctx.setLineWidth(2.5);
    ctx.beginPath();
    ctx.moveTo({10, 2});
    ctx.lineTo({2, 10});
    ctx.lineTo({10, 18});
    ctx.stroke();
}

// Pages count from 1, so page 5 reads index 4, and page 6 would wrap round to index 0. The page
// must not be below 1, since the remainder would then be a negative index. The three arrays are
// read with the same index and have to keep the same length and order as the 5 used here.
void guidePage(Context& ctx, Size s, int page) {
    static const char* titles[] = {"轻奢好物", "机票酒店", "鲜花速递", "赚现金券", "欢迎加入"};
    static const char* lines[] = {"会员专享价，正品保障", "出行预订一站搞定", "心意准时送达", "消费即返现金券",
                                  "Vantoria 会员俱乐部"};
    static const Color tops[] = {Color::fromHex(0xA02E2A), Color::fromHex(0x2A5DA0), Color::fromHex(0xC0487A),
                                 Color::fromHex(0xD08A1E), Color::fromHex(0x7E221F)};
    Color top = tops[(page - 1) % 5];
    ctx.fillLinearGradient({0, 0, s.width, s.height}, {top, Color::lerp(top, Color::white(), 0.55)}, {}, {0, 0},
                           {0, s.height});
    ctx.setFillColor(Color{1, 1, 1, 0.18});
    // The vertical places are fractions of the height, which lets one function serve both page
    // heights: the disc starts at about 125 points on a 568-point page and at 105.6 on a 480-point
    // one.
    ctx.fillEllipse({s.width / 2 - 90, s.height * 0.22, 180, 180});
    centredText(ctx, std::to_string(page), {s.width / 2 - 90, s.height * 0.22, 180, 180}, 72, Color::white(), true);
    centredText(ctx, titles[(page - 1) % 5], {0, s.height * 0.56, s.width, 40}, 30, Color::white(), true);
    centredText(ctx, lines[(page - 1) % 5], {0, s.height * 0.56 + 44, s.width, 24}, 16, Color{1, 1, 1, 0.9});
}

// Only the starting height is proportional; the second line sits a fixed 52 points lower, 2 below
// the 50-point box of the name. That lets the same painter fill each launch size in the table.
void launchPicture(Context& ctx, Size s) {
    ctx.fillRect({0, 0, s.width, s.height}, kBrand);
    centredText(ctx, "Vantoria", {0, s.height * 0.38, s.width, 50}, 40, Color::white(), true);
    centredText(ctx, "会员俱乐部", {0, s.height * 0.38 + 52, s.width, 26}, 18, Color{1, 1, 1, 0.85});
}

// On the 93-point cards of the table the title box runs from 18.6 to 48.6 and the line below it
// from 50.6 to 70.6, so both fit with room to spare.
void earnCard(Context& ctx, Size s, const Color& c, const char* title, const char* line) {
    ctx.fillRect({0, 0, s.width, s.height}, c);  // covers the button's own colour
    centredText(ctx, title, {0, s.height * 0.2, s.width, 30}, 22, Color::white(), true);
    centredText(ctx, line, {0, s.height * 0.2 + 32, s.width, 20}, 12, Color{1, 1, 1, 0.9});
}

// The size is both the size of the image created and the value passed back to the painter, so the
// two cannot disagree.
struct Drawer {
    Size size;
    std::function<void(Context&, Size)> draw;
};

// The table is a function-local static, filled once at the first call and constant afterwards, so
// references to its entries stay valid between calls.
const std::map<std::string, Drawer>& drawers() {
    static const std::map<std::string, Drawer> table = [] {
        std::map<std::string, Drawer> t;
        // Makes dh_1 to dh_4 and their "_on" twins, which differ only in colour. The painters run
        // long after the loop has ended, so they must capture i by value.
        for (int i = 1; i <= 4; ++i) {
            std::string n = "dh_" + std::to_string(i);
            // 20 points, drawn on the 25-point grid: the title under it must end inside the 48-point bar.
            t[n] = {{20, 20}, [i](Context& c, Size) {
                        c.scaleBy(0.8, 0.8);
                        tabIcon(c, i, kIconGray);
                    }};
            t[n + "_on"] = {{20, 20}, [i](Context& c, Size) {
                                c.scaleBy(0.8, 0.8);
                                tabIcon(c, i, kSelected);
                            }};
        }
        t["store_bg_tab"] = {{320, 48}, [](Context& c, Size s) {
                                 c.fillRect({0, 0, s.width, s.height}, Color::white());
                                 // Half a point is a single pixel on a screen of scale 2, which
                                 // keeps this top edge a hairline.
                                 c.fillRect({0, 0, s.width, 0.5}, Color::rgb255(210, 210, 210));
                             }};
        t["h_icon3"] = {{8, 8}, [](Context& c, Size s) {
                            c.setFillColor(Color::fromHex(0xE8332A));
                            c.fillEllipse({0, 0, s.width, s.height});
                        }};
        // Each page is entered twice, for heights 568 and 480, and both entries lead to the same
        // painter with their own size.
        for (int p = 1; p <= 5; ++p) {
            t["guidanceNew_" + std::to_string(p)] = {{320, 568}, [p](Context& c, Size s) { guidePage(c, s, p); }};
            t["guidanceNew_4s_" + std::to_string(p)] = {{320, 480}, [p](Context& c, Size s) { guidePage(c, s, p); }};
        }
        t["guidanceNew_btn"] = {{140, 40}, [](Context& c, Size s) {
                                    c.setFillColor(Color::white());
                                    c.beginPath();
                                    // The radius is half the 40-point height, so the ends of the
                                    // button are full half circles.
                                    c.addRoundedRect({0, 0, s.width, s.height}, 20);
                                    c.fill();
                                    centredText(c, "立即体验", {0, 0, s.width, s.height}, 17, kBrand, true);
                                }};
        t["LaunchImage"] = {{320, 480}, [](Context& c, Size s) { launchPicture(c, s); }};
        t["LaunchImage-568h"] = {{320, 568}, [](Context& c, Size s) { launchPicture(c, s); }};
        t["LaunchImage-800-667h"] = {{375, 667}, [](Context& c, Size s) { launchPicture(c, s); }};
        t["LaunchImage-800-Portrait-736h"] = {{414, 736}, [](Context& c, Size s) { launchPicture(c, s); }};
        // The returned painter outlives this call and therefore holds its own copy of the fill.
        // The dividing line covers the last half point, from 63.5 to 64.
        auto bar = [](Color fill) {
            return Drawer{{320, 64}, [fill](Context& c, Size s) {
                              c.fillRect({0, 0, s.width, s.height}, fill);
                              c.fillRect({0, s.height - 0.5, s.width, 0.5}, Color::rgb255(200, 200, 200));
                          }};
        };
        t["navbar_bg_128"] = bar(Color::rgb255(250, 250, 250));
        t["navbar_bg_128_blue"] = bar(Color::fromHex(0xE9F1FB));
        t["flower_bg_title_bar_128"] = bar(Color::fromHex(0xC0487A));
        // The four arrows must keep the size 12 x 20, because chevron ignores the size it is
        // given.
        t["nav_back_itembar"] = {{12, 20}, [](Context& c, Size) { chevron(c, Color::rgb255(85, 85, 85)); }};
        t["btn_back_arrow"] = {{12, 20}, [](Context& c, Size) { chevron(c, Color::white()); }};
        t["btn_back_arrow_focus"] = {{12, 20}, [](Context& c, Size) { chevron(c, Color{1, 1, 1, 0.5}); }};
        t["btn_back_arrow_blue"] = {{12, 20}, [](Context& c, Size) { chevron(c, Color::fromHex(0x2A5DA0)); }};
        // The shade changes only from left to right, from clear to a quarter black, so a height of
        // one point holds the whole gradient.
        t["leftside_shadow_bg"] = {{10, 1}, [](Context& c, Size s) {
                                       c.fillLinearGradient({0, 0, s.width, s.height},
                                                            {Color{0, 0, 0, 0}, Color{0, 0, 0, 0.25}}, {}, {0, 0},
                                                            {s.width, 0});
                                   }};
        // The pointers refer to string literals, which live as long as the program, so the copies
        // of a Card kept by the painters stay valid.
        struct Card {
            const char* name;
            unsigned color;
            const char* title;
            const char* line;
        };
        // The names are lookup keys matched letter by letter: respelling one here makes the lookup
        // miss for callers that use the present spelling.
        for (Card k : {Card{"filght_type_icon", 0x2A5DA0, "机票", "订机票 赚现金券"},
                       Card{"hotel_type_icon", 0x3C8D6B, "酒店", "住酒店 赚现金券"},
                       Card{"folwer_type_icon", 0xC0487A, "鲜花", "送鲜花 赚现金券"},
                       Card{"baoxian_type_icon", 0x6A4FA0, "车险", "买车险 赚现金券"},
                       Card{"gourp_type_icon", 0xD08A1E, "团购", "吃喝玩乐 赚现金券"},
                       Card{"taxi_type_icon", 0xA02E2A, "打车", "坐出租 赚现金券"}})
            t[k.name] = {{150, 93},
                         [k](Context& c, Size s) { earnCard(c, s, Color::fromHex(k.color), k.title, k.line); }};
        return t;
    }();
    return table;
}

}  // namespace

// The catalogue test comes first, so a picture it already holds keeps the drawn one from being
// made. After a drawing has been added, the final lookup returns it just as it would any stored
// picture.
gfx::Image kitImage(const std::string& name) {
    auto& catalog = gfx::ImageCatalog::shared();
    if (!catalog.contains(name)) {
        auto it = drawers().find(name);
        if (it != drawers().end()) {
            const Drawer& d = it->second;
            catalog.add(name, gfx::Image::draw(d.size, 2, [&](Context& ctx) { d.draw(ctx, d.size); }));
        }
    }
    return catalog.named(name);
}

// Returns the fresh drawing before the final lookup and never adds it, so repeated calls paint
// again. If kitImage has already stored the same name, the stored picture is returned instead.
gfx::Image kitImageNotKept(const std::string& name) {
    auto& catalog = gfx::ImageCatalog::shared();
    if (!catalog.contains(name)) {
        auto it = drawers().find(name);
        if (it != drawers().end()) {
            const Drawer& d = it->second;
            return gfx::Image::draw(d.size, 2, [&](Context& ctx) { d.draw(ctx, d.size); });
        }
    }
    return catalog.named(name);
}

// The test for an existing variant has to ask the table as well as the catalogue, because a
// picture drawn here is absent from the catalogue until its first use. The chosen name then goes
// through kitImage and is kept.
gfx::Image kitImageWithNamedAutoLayout(const std::string& name) {
    return kitImage(autoLayoutImageName(
        name, [](const std::string& n) { return gfx::ImageCatalog::shared().contains(n) || drawers().count(n) > 0; }));
}
