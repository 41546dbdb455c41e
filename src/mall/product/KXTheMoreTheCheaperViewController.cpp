/*
 * Draws its explanation in code as one tall image and shows it in a scroll view. loadView() asks
 * explanationPicture() for an image as wide as the screen and takes the scrollable height from the
 * result. The drawing depends on nothing but the width, so no product data or real discount goes
 * into it.
 */
#include "mall/product/KXTheMoreTheCheaperViewController.h"

#include <string>
#include <vector>

#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace {

const gfx::Color kCheaperRed = gfx::Color::rgb255(216, 42, 46);
const gfx::Color kCheaperOrange = gfx::Color::rgb255(235, 155, 40);

// Draws text wrapped within width at (x, y), aligned; answers the height it took.
double cheaperText(gfx::Context& ctx, const std::string& text, double x, double y, double width, double size,
                   const gfx::Color& color, gfx::TextAlignment align = gfx::TextAlignment::Left, bool bold = false) {
    // Wrapping and alignment both work within width, so a long text grows downwards; the callers
    // here place their lines at fixed steps and do not use the returned height.
    gfx::TextLayout layout(text, bold ? gfx::Font::boldSystem(size) : gfx::Font::system(size), color);
    layout.setMaxWidth(width);
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setAlignment(align);
    layout.draw(ctx, {x, y});
    return layout.size().height;
}

}  // namespace

KXTheMoreTheCheaperViewController::KXTheMoreTheCheaperViewController() { setTitle("越买越省"); }

gfx::Image KXTheMoreTheCheaperViewController::explanationPicture(double w) {
    // Measures are written for a width of 320 and multiplied by s. At that width the steps with
    // their gaps run from y = 190 to 514, the ladder's heading stands at 524, its bars begin at
    // 564 and the note at 724, which leaves 136 of the 860 for the note. Another step or bar needs
    // a larger height, or the note may be cut off.
    const double s = w / 320;
    const double h = 860 * s;
    gfx::Context ctx({w, h}, 2, true);
    ctx.fillRect({0, 0, w, h}, gfx::Color::rgb255(250, 240, 230));

    // The head: what the discount is in one line.
    ctx.fillRect({0, 0, w, 170 * s}, kCheaperRed);
    cheaperText(ctx, "越买越省", 0, 36 * s, w, 34 * s, gfx::Color::white(), gfx::TextAlignment::Center, true);
    cheaperText(ctx, "同款商品，买得越多，单价越低", 0, 96 * s, w, 16 * s, gfx::Color::white(),
                gfx::TextAlignment::Center);
    cheaperText(ctx, "省下的钱直接减在价格里", 0, 126 * s, w, 13 * s, gfx::Color::rgb255(255, 220, 200),
                gfx::TextAlignment::Center);

    // Three steps.
    struct Step {
        const char* title;
        const char* text;
    };
    const std::vector<Step> steps = {
        {"选好款式", "在商品详情页点开颜色、尺码，选择您要的款式"},
        {"增加件数", "在数量一栏增加购买件数，价格随件数即时更新"},
        {"立享优惠", "达到件数后每件立减，详情页与购物车显示每件省下的金额"},
    };
    double y = 190 * s;
    for (size_t i = 0; i < steps.size(); ++i) {
        const gfx::Rect card{12 * s, y, w - 24 * s, 96 * s};
        ctx.beginPath();
        ctx.addRoundedRect(card, 8 * s);
        ctx.setFillColor(gfx::Color::white());
        ctx.fill();
        ctx.setFillColor(kCheaperRed);
        // Centred in the card's height: 28 + 40 + 28 = 96. The number's box has the same left edge
        // and width, which centres the digit across the circle.
        ctx.fillEllipse({card.x() + 12 * s, y + 28 * s, 40 * s, 40 * s});
        cheaperText(ctx, std::to_string(i + 1), card.x() + 12 * s, y + 34 * s, 40 * s, 22 * s, gfx::Color::white(),
                    gfx::TextAlignment::Center, true);
        // At 320 wide the text starts at 78 and gets 308 - 78 - 12 = 218.
        const double left = card.x() + 66 * s, width = card.maxX() - left - 12 * s;
        cheaperText(ctx, steps[i].title, left, y + 16 * s, width, 17 * s, gfx::Color::rgb255(51, 51, 51),
                    gfx::TextAlignment::Left, true);
        cheaperText(ctx, steps[i].text, left, y + 44 * s, width, 13 * s, gfx::Color::rgb255(102, 102, 102));
        y += 108 * s;
    }

    // The ladder: the more pieces, the lower each one.
    y += 10 * s;
    cheaperText(ctx, "件数越多，每件越便宜", 0, y, w, 17 * s, kCheaperRed, gfx::TextAlignment::Center, true);
    y += 40 * s;
    struct Rung {
        const char* pieces;
        const char* price;
        double bar;
        gfx::Color color;
    };
    const std::vector<Rung> rungs = {{"买1件", "原价", 1.0, gfx::Color::rgb255(190, 190, 190)},
                                     {"买2件起", "每件立减", 0.82, kCheaperOrange},
                                     {"买5件起", "每件减得更多", 0.64, kCheaperRed}};
    for (const auto& r : rungs) {
        cheaperText(ctx, r.pieces, 12 * s, y + 8 * s, 70 * s, 14 * s, gfx::Color::rgb255(51, 51, 51));
        // The longest bar runs from 92 to the cards' right edge: at 320 wide it is 216, and the
        // 0.82 and 0.64 bars come to about 177 and 138.
        const double full = w - 24 * s - 80 * s;
        ctx.setFillColor(r.color);
        ctx.beginPath();
        // A radius of half the 34 height gives the bar round ends.
        ctx.addRoundedRect({92 * s, y, full * r.bar, 34 * s}, 17 * s);
        ctx.fill();
        cheaperText(ctx, r.price, 104 * s, y + 8 * s, full * r.bar - 24 * s, 14 * s, gfx::Color::white());
        y += 48 * s;
    }

    y += 16 * s;
    cheaperText(ctx, "说明：参加活动的商品在详情页标有“越买越省”，减免金额以商品详情页和购物车显示为准。", 20 * s, y,
                w - 40 * s, 12 * s, gfx::Color::rgb255(136, 136, 136));
    return ctx.takeImage();
}

void KXTheMoreTheCheaperViewController::loadView() {
    const auto screen = MainScreen::bounds();
    const double w = screen.width(), h = screen.height() - 64;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    auto scroll = ui::ScrollView::create(gfx::Rect{0, 0, w, h});
    scroll->testId = "cheaper.scroll";
    v->addSubview(scroll);
    const gfx::Image picture = explanationPicture(w);
    auto image = ui::ImageView::create(gfx::Rect{0, 0, w, picture.size().height});
    image->setImage(picture);
    image->testId = "cheaper.picture";
    scroll->addSubview(image);
    scroll->setContentSize({w, picture.size().height});
    // Both members are weak: the view tree owns the two views, so they go when it does.
    scrollView = scroll;
    imgView = image;
}

void KXTheMoreTheCheaperViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    KXLoadHubView::dismiss();
}
