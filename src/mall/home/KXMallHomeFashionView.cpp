/*
 * Shows a picture with a caption on a half-clear white strip across its lower part. setImgName
 * only stores the address and puts up a placeholder; the load waits for showPicture, which the
 * owner calls when the picture is wanted.
 */
#include "mall/home/KXMallHomeFashionView.h"

#include "mall/home/HomeCellSupport.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallHomeFashionView::KXMallHomeFashionView(const gfx::Rect& frame) : ui::Control(frame) {
    imgView = ui::ImageView::create();
    imgView->setContentMode(ui::ContentMode::ScaleAspectFit);
    imgView->userInteractionEnabled = false;
    strip_ = ui::View::create();
    strip_->setBackgroundColor(gfx::Color(1, 1, 1, 0.5));
    strip_->userInteractionEnabled = false;
    cateLab = ui::Label::create();
    cateLab->setFont(gfx::Font::system(14));
    cateLab->truncatesOnPurpose = true;  // a long caption ends in "…"
    cateLab->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(imgView);
    // Added between picture and caption, so it lightens the picture but not the text.
    addSubview(strip_);
    addSubview(cateLab);
}

void KXMallHomeFashionView::layoutSubviews() {
    ui::Control::layoutSubviews();
    auto b = bounds();
    imgView->setFrame(b);
    // The two shares add up to 1: in a tile 100 high the strip starts at 77 and is 23 high.
    strip_->setFrame({0, 0.77 * b.height(), b.width(), 0.23 * b.height()});
    cateLab->setFrame(strip_->frame());
}

void KXMallHomeFashionView::setCategory(const std::string& text) {
    if (text == category_) return;
    category_ = text;
    cateLab->setText(text);
}

void KXMallHomeFashionView::setImgName(const std::string& address) {
    // An empty address is ignored and leaves the earlier picture in place.
    if (address == imgName_ || address.empty()) return;
    imgName_ = address;
    shown_ = false;
    imgView->setImage(mallhome::loadingImage());
}

void KXMallHomeFashionView::showPicture() {
    if (shown_ || imgName_.empty()) return;
    // Marks the request, not the arrival, so repeated calls during scrolling start one load per
    // address.
    shown_ = true;
    // The picture view placed first: the picture is then decoded to its size, not the whole picture's.
    layoutIfNeeded();
    mallhome::loadPicture(imgView, imgName_, mallhome::loadingImage());
}
