/*
 * Shows a small two-entry menu over the current screen and reports which entry was chosen.
 * setMenuViewShow is the single way in and out: it connects the buttons on first use, puts the
 * view into the key window and later takes it off again, with or without animation. A button
 * press, a touch that reaches the view and the overlay's callback all close through it. show_
 * records the state last asked for, so it turns false before a closing animation has ended.
 */
#include "mall/home/KXHomeMoreView.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/widgets/KXImageButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<KXImageButton> menuButton(const gfx::Rect& frame, const std::string& title, const char* image,
                                          int tag) {
    auto b = KXImageButton::create(frame);
    b->type = 1;
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::gray(), ui::ControlStateBit::Normal);
    b->setFont(gfx::Font::system(15));
    b->setImageForState(kitImage(image), ui::ControlStateBit::Normal);
    b->imageOrigin = {4, 9};
    b->titleOrigin = {30, 7};
    b->tag = tag;
    return b;
}

}  // namespace

KXHomeMoreView::KXHomeMoreView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    bgView = ui::ImageView::create(gfx::Rect{frame.width() - 130, 66, 120, 80});
    bgView->setImage(kitImage("check_more_bg").stretchable(4, 20));
    bgView->userInteractionEnabled = true;
    // The buttons keep their places while the panel's height animates, so clipping is what hides
    // them when it is closed.
    bgView->setClipsToBounds(true);
    bgView->addSubview(menuButton({6, 6, 114, 30}, "扫一扫", "icon_sys", 1));
    auto line = ui::ImageView::create(gfx::Rect{5, 42, 110, 1});
    line->setImage(kitImage("line_cell_bottom").stretchable(2, 0));
    bgView->addSubview(line);
    bgView->addSubview(menuButton({6, 42, 114, 30}, "快速买单", "icon_md", 2));
    addSubview(bgView);
}

void KXHomeMoreView::btnEvent(ui::Control& sender) {
    // Tag 1 becomes type 0 and tag 2 becomes type 1.
    int type = sender.tag == 1 ? 0 : 1;
    // Closing takes the view out of its window, which may have held the last reference; this one
    // keeps the object alive until the callback has run.
    auto keep = self<KXHomeMoreView>();
    // Closed without animation, so the menu is already gone when the callback opens something
    // else.
    setMenuViewShow(false, false);
    if (didClickType) didClickType(type);
}

void KXHomeMoreView::touchesEnded(const ui::Touches&, const ui::Event&) { setMenuViewShow(false, false); }

void KXHomeMoreView::setMenuViewShow(bool show, bool animation) {
    if (show == show_) return;
    // Connecting needs a shared owner and so cannot happen in the constructor. The flag keeps a
    // second opening from adding the targets again, which would report one press twice.
    if (!bound_) {
        bound_ = true;
        for (auto& v : bgView->subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Control>(v))
                b->addTarget(self<KXHomeMoreView>(), &KXHomeMoreView::btnEvent, ui::ControlEvent::TouchUpInside);
    }
    show_ = show;
    double w = MainScreen::bounds().width();
    if (show) {
        if (!superview())
            if (auto window = MainScreen::keyWindow()) {
                window->addSubview(self<KXHomeMoreView>());
                ui::addOverlayToShownScreen(self<KXHomeMoreView>(), [weak = weakSelf<KXHomeMoreView>()] {
                    if (auto s = weak.lock()) s->setMenuViewShow(false, false);
                });
            }
        gfx::Rect open{w - 130, 66, 120, 80};
        if (animation) {
            // Opens from a strip of no height 2 points above the final place, the same frame the
            // closing animation ends on.
            bgView->setFrame({w - 130, 64, 120, 0});
            auto panel = bgView;
            ui::View::animate(0.5, [panel, open] { panel->setFrame(open); });
        } else {
            bgView->setFrame(open);
        }
        return;
    }
    // Without a key window the opening added nothing, so there is nothing to remove.
    if (!superview()) return;
    if (!animation) {
        removeFromSuperview();
        return;
    }
    auto panel = bgView;
    // The completion holds the view weakly, so the animation does not extend its life; the panel
    // is held by the step that moves it.
    std::weak_ptr<KXHomeMoreView> weak = self<KXHomeMoreView>();
    ui::View::animate(
        0.5,
        [panel, w] {
            panel->setFrame({w - 130, 64, 120, 0});
        },
        [weak](bool) {
            if (auto v = weak.lock()) v->removeFromSuperview();
        });
}
