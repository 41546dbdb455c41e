/*
 * Lays out a submitted claim on one scrolling page: pictures, then the goods link, then the
 * explanation in a bubble. The page is built once from viewDidLoad(), so indemnityInfo has to be
 * set before the view loads. Link and explanation are measured first, and what follows them is
 * placed from those heights.
 */
#include "mall/guarantee/KXIndemnityDetailViewController.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

void KXIndemnityDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("申赔详情");
    initvView();
}

void KXIndemnityDetailViewController::initvView() {
    const auto screen = MainScreen::bounds();
    const double W = screen.width(), f = MainScreen::factor();
    auto v = view();
    v->setBackgroundColor(gfx::Color::white());
    v->setFrame({v->frame().x(), v->frame().y(), W, screen.height() - 64});
    scrollView = ui::ScrollView::create(v->bounds());
    // One point taller than the view, so the page has something to scroll even when its content is
    // short.
    scrollView->setContentSize({v->bounds().width(), v->bounds().height() + 1});
    v->addSubview(scrollView);
    const KXIndemnityinfo empty;
    // Without a claim the page is built from an empty one, showing 0 pictures and blank texts. The
    // empty object is a named local so that the reference stays valid throughout the method.
    const KXIndemnityinfo& info = indemnityInfo ? *indemnityInfo : empty;

    auto caption = [&](double y, const std::string& text) {
        auto l = ui::Label::create(gfx::Rect{20, y, 140, 16});
        l->setFont(gfx::Font::system(15));
        l->setTextColor(gfx::Color::whiteLevel(0.2));
        l->setBackgroundColor(std::nullopt);
        l->setTextAlignment(gfx::TextAlignment::Left);
        l->setText(text);
        scrollView->addSubview(l);
        return l;
    };
    auto separator = [&](double y) {
        auto line = ui::View::create(gfx::Rect{0, y, W, 1});
        line->setBackgroundColor(gfx::Color::whiteLevel(0.82));
        scrollView->addSubview(line);
        return line;
    };
    caption(14, "已成功上传" + std::to_string(info.imgs.size()) + "张图片");
    for (size_t i = 0; i < info.imgs.size(); ++i) {
        // Steps of 92 scaled points with 72-point pictures leave gaps of 20: at factor 1 they
        // start at x 20, 112 and 204.
        auto pic = ui::ImageView::create(gfx::Rect{20 + static_cast<double>(i) * f * 92, 46, f * 72, f * 72});
        pic->setContentMode(ui::ContentMode::ScaleAspectFill);
        // Filling the square can make a picture larger than its frame; clipping keeps it off its
        // neighbours.
        pic->setClipsToBounds(true);
        ui::ImageLoader::shared().setImage(pic, info.imgs[i]);
        scrollView->addSubview(pic);
    }
    separator(150);
    caption(170, "已成功上传商品链接");
    const std::string link = info.compareURL.value_or("");
    const gfx::Font font15 = gfx::Font::system(15);
    // An empty link skips the measuring and counts as zero, so the text view keeps just its added
    // 14 by 20 points.
    gfx::Size l = link.empty() ? gfx::Size{0, 0} : gfx::measureText(link, font15, f * 280);
    auto linkView = ui::TextView::create(gfx::Rect{16, 184, l.width + 14, l.height + 20});
    linkView->font = font15;
    linkView->textColor = gfx::Color::whiteLevel(0.2);
    linkView->setBackgroundColor(std::nullopt);
    linkView->editable = false;
    linkView->setScrollEnabled(false);
    linkView->setText(link);
    scrollView->addSubview(linkView);
    // Everything below moves with the link's height. For a link 18 points high the line is at y
    // 218, the next caption at 232 and the bubble at 258.
    auto second = separator(l.height + 200);
    const double sy = second->frame().y();
    caption(sy + 14, "已成功上传申赔说明");
    const std::string desc = info.desc.value_or("");
    const gfx::Font font14 = gfx::Font::system(14);
    gfx::Size d = desc.empty() ? gfx::Size{0, 0} : gfx::measureText(desc, font14, f * 270);
    // The caps of 60 and 20 points keep the bubble's left and top parts unstretched when it grows
    // with the text.
    auto bubble = ui::ImageView::create(gfx::imageNamed("g_bj").stretchable(60, 20));
    bubble->setFrame({20, sy + 40, f * 280, d.height + 20});
    scrollView->addSubview(bubble);
    auto descLab = ui::Label::create(gfx::Rect{10, 10, d.width, d.height + 4});
    descLab->setFont(font14);
    descLab->setTextColor(gfx::Color::whiteLevel(0.2));
    descLab->setBackgroundColor(std::nullopt);
    descLab->setTextAlignment(gfx::TextAlignment::Left);
    descLab->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    descLab->setNumberOfLines(10);
    descLab->setText(desc);
    bubble->addSubview(descLab);
    // Comes 10 points under the bubble: with a text 34 high, a bubble at y 258 ends at 312 and the
    // line is at 322.
    separator(bubble->frame().y() + d.height + 30);
}
