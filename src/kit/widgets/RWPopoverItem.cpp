/*
 * Implements a menu row whose title label and image view are built on first use and whose look
 * follows its selected state. The factories fill the row through the same accessors that
 * setSelected uses, so it does not matter who asks for a subview first. The subviews leave touches
 * to the row itself, which acts as the control.
 */
#include "kit/widgets/RWPopoverItem.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<RWPopoverItem> RWPopoverItem::createWithFrameTitleNormalImageSelectImage(const gfx::Rect& frame,
                                                                                         const std::string& title,
                                                                                         const gfx::Image& normal,
                                                                                         const gfx::Image& select) {
    auto item = std::make_shared<RWPopoverItem>(frame);
    item->titleLab()->setText(title);
    // Both pictures are kept because setSelected switches between them later.
    item->normal = normal;
    item->select = select;
    item->imageView()->setImage(normal);
    return item;
}

std::shared_ptr<RWPopoverItem> RWPopoverItem::createWithFrameTitleImage(const gfx::Rect& frame,
                                                                        const std::string& title,
                                                                        const gfx::Image& image) {
    auto item = std::make_shared<RWPopoverItem>(frame);
    item->titleLab()->setText(title);
    // Asking for imageView() would create it, so an empty image leaves the row without that
    // subview.
    if (image) item->imageView()->setImage(image);
    return item;
}

// A clear background lets the popover's selection picture, which lies behind the items, show
// through.
RWPopoverItem::RWPopoverItem(const gfx::Rect& frame) : ui::Control(frame) { setBackgroundColor(gfx::Color::clear()); }

const std::shared_ptr<ui::Label>& RWPopoverItem::titleLab() {
    if (!titleLab_) {
        // The layout is taken from the frame at first use and not redone here. A row 44 high puts
        // the 20 pt label at y = 12. RWPopoverView later moves rows but keeps their size, so this
        // still fits.
        double w = frame().width(), h = frame().height();
        titleLab_ = ui::Label::create(gfx::Rect{10, (h - 20) / 2, w - 10, 20});
        titleLab_->setFont(gfx::Font::system(15));
        titleLab_->setTextColor(gfx::Color::black());
        titleLab_->setTextAlignment(gfx::TextAlignment::Left);
        titleLab_->setBackgroundColor(gfx::Color::clear());
        // Touches on the text must reach the row, or its TouchUpInside would not fire.
        titleLab_->userInteractionEnabled = false;
        addSubview(titleLab_);
    }
    return titleLab_;
}

const std::shared_ptr<ui::ImageView>& RWPopoverItem::imageView() {
    if (!imageView_) {
        imageView_ = ui::ImageView::create(gfx::Rect{0, 0, 14, 13});
        imageView_->setCenter({54, frame().height() / 2});
        imageView_->userInteractionEnabled = false;
        addSubview(imageView_);
    }
    return imageView_;
}

std::string RWPopoverItem::title() { return titleLab()->text(); }

void RWPopoverItem::setAccessoryView(const std::shared_ptr<ui::View>& v) {
    // The old view leaves the row before the new one is added; passing null just removes it. The
    // new view keeps the frame it came with.
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = v;
    if (v) addSubview(v);
}

void RWPopoverItem::setSelected(bool s) {
    ui::Control::setSelected(s);
    titleLab()->setTextColor(s ? gfx::Color::white() : gfx::Color::black());
    imageView()->setImage(s ? select : normal);
}
