/*
 * Draws small named pictures in code and puts them in the shared image catalogue on first request.
 * The table maps a name to a size and a drawing function; nothing is drawn when the table is
 * built. mallPicture looks in the catalogue first, draws from the table if the name is absent, and
 * then hands the name to kitImage for the result. A new picture therefore needs just a new table
 * entry.
 */
#include "mall/seckill/MallPictures.h"

#include <functional>
#include <map>

#include "kit/KitImages.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"

namespace {

using gfx::Color;
using gfx::Context;
using gfx::Size;

// The size is both the size of the image and the argument passed to draw, so a shape computed from
// it follows a change here, while one with fixed points does not.
struct Picture {
    Size size;
    std::function<void(Context&, Size)> draw;
};

// The colours are captured by value because the drawing function is kept in the table and runs
// long after this call has returned.
Picture roundedButton(Color fill, Color border) {
    return {{40, 25}, [fill, border](Context& c, Size s) {
                c.setFillColor(fill);
                c.beginPath();
                c.addRoundedRect({0.5, 0.5, s.width - 1, s.height - 1}, 4);
                c.fill();
                c.setStrokeColor(border);
                c.setLineWidth(1);
                c.beginPath();
                c.addRoundedRect({0.5, 0.5, s.width - 1, s.height - 1}, 4);
                c.stroke();
            }};
}

// Built on the first call and kept for the rest of the program, so references to its entries stay
// valid; mallPicture relies on that.
const std::map<std::string, Picture>& pictures() {
    static const std::map<std::string, Picture> table = [] {
        // Names have to be unique: assigning to one already present replaces the earlier picture
        // without notice.
        std::map<std::string, Picture> t;
        const Color red = Color::rgb255(225, 16, 33);
        const Color green = Color::rgb255(46, 148, 45);
        t["btn1"] = roundedButton(Color::rgb255(255, 138, 0), Color::rgb255(235, 120, 0));      // remind me
        t["btn2"] = roundedButton(Color::white(), green);                                       // cancel the reminder
        t["btn3"] = roundedButton(red, Color::rgb255(200, 10, 25));                             // buy now
        t["btn4"] = roundedButton(Color::rgb255(190, 190, 190), Color::rgb255(170, 170, 170));  // sold out
        // A disc with two joined hands, like a clock face. The hands use fixed points for the 18
        // by 18 size and have to be moved by hand if the size changes.
        t["seckill_icon"] = {{18, 18}, [red](Context& c, Size s) {
                                 c.setFillColor(red);
                                 c.fillEllipse({0, 0, s.width, s.height});
                                 c.setStrokeColor(Color::white());
                                 c.setLineWidth(1.6);
                                 c.beginPath();
                                 c.moveTo({9, 4});
                                 c.lineTo({9, 9.5});
                                 c.lineTo({13, 11.5});
                                 c.stroke();
                             }};
        t["seckill_badge"] = {{36, 18}, [red](Context& c, Size s) {
                                  c.setFillColor(red);
                                  c.beginPath();
                                  c.addRoundedRect({0, 0, s.width, s.height}, 3);
                                  c.fill();
                                  // The maximum width gives the centred alignment a width to work
                                  // in; the vertical centring is done below from the measured
                                  // height. Text 14 high in the 18 high badge starts at 2.
                                  gfx::TextLayout text("秒杀", gfx::Font::boldSystem(11), Color::white());
                                  text.setAlignment(gfx::TextAlignment::Center);
                                  text.setMaxWidth(s.width);
                                  c.drawText(text, {0, (s.height - text.size().height) / 2});
                              }};
        t["loadingpic"] = {{100, 100}, [](Context& c, Size s) {
                               c.fillRect({0, 0, s.width, s.height}, Color::rgb255(238, 238, 238));
                               c.setStrokeColor(Color::rgb255(205, 205, 205));
                               c.setLineWidth(2);
                               // The frame spans 30 to 70 across and 32 to 68 down, centred in the
                               // 100 by 100 picture, with the small circle inside it.
                               c.strokeRect({30, 32, 40, 36});
                               c.strokeEllipse({40, 40, 10, 10});
                           }};
        t["ticket_bg_gray_g5"] = {{10, 15}, [](Context& c, Size s) {
                                      c.fillRect({0, 0, s.width, s.height}, Color::rgb255(242, 242, 242));
                                      c.fillRect({0, 0, s.width, 0.5}, Color::rgb255(220, 220, 220));
                                      // The bottom line starts half a unit above the edge, at 14.5
                                      // of 15, so that its whole thickness stays in the picture.
                                      c.fillRect({0, s.height - 0.5, s.width, 0.5}, Color::rgb255(220, 220, 220));
                                  }};
        // The channel's hot row: the title pictures over its first two columns.
        auto titlePicture = [](const char* text, Color colour) {
            return Picture{{64, 12}, [text, colour](Context& c, Size s) {
                               gfx::TextLayout layout(text, gfx::Font::boldSystem(10), colour);
                               layout.setAlignment(gfx::TextAlignment::Center);
                               layout.setMaxWidth(s.width);
                               c.drawText(layout, {0, (s.height - layout.size().height) / 2});
                           }};
        };
        t["hot_title"] = titlePicture("热销排行", red);
        t["new_title"] = titlePicture("新品推荐", Color::rgb255(240, 130, 0));
        // The activity template's name panel.
        t["flower_text_bg"] = {{160, 160}, [](Context& c, Size s) {
                                   c.fillRect({0, 0, s.width, s.height}, Color::rgb255(253, 244, 240));
                                   c.setStrokeColor(Color::rgb255(240, 200, 190));
                                   c.setLineWidth(1);
                                   // Inset by 8 on each side, which makes a frame 144 square in
                                   // the 160 square panel.
                                   c.strokeRect({8, 8, s.width - 16, s.height - 16});
                               }};
        t["search_cate_del_bg"] = roundedButton(Color::white(), Color::rgb255(210, 210, 210));
        t["search_cate_del"] = {{10, 10}, [](Context& c, Size s) {
                                    c.setStrokeColor(Color::rgb255(160, 160, 160));
                                    c.setLineWidth(1.5);
                                    c.beginPath();
                                    c.moveTo({1, 1});
                                    c.lineTo({s.width - 1, s.height - 1});
                                    // A second move lifts the pen, so the two diagonals stay
                                    // separate lines in one path and a single stroke draws the
                                    // cross. Their ends run from 1 to 9, leaving room for the
                                    // line's thickness.
                                    c.moveTo({s.width - 1, 1});
                                    c.lineTo({1, s.height - 1});
                                    c.stroke();
                                }};
        return t;
    }();
    return table;
}

}  // namespace

gfx::Image mallPicture(const std::string& name) {
    auto& catalog = gfx::ImageCatalog::shared();
    // A picture already in the catalogue wins over the table's drawing of the same name, and this
    // test also keeps a picture from being drawn again.
    if (!catalog.contains(name)) {
        // A name the table lacks adds nothing and goes on to kitImage unchanged.
        auto it = pictures().find(name);
        if (it != pictures().end()) {
            // Refers to the entry inside the static table, so neither the size nor the drawing
            // function is copied.
            const Picture& p = it->second;
            catalog.add(name, gfx::Image::draw(p.size, 2, [&](Context& ctx) { p.draw(ctx, p.size); }));
        }
    }
    return kitImage(name);
}
