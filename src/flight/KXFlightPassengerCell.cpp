/*
 * Shows a passenger row and the notice that a cabin has no child or infant tickets.
 * updateWithPassenger() decides which extra parts the row has: a strip with the child fare where
 * the cabin supports it, or a warning button where it does not. It then asks for a layout, and
 * layoutSubviews() places the parts that exist. Deleting goes out through the weak delegate, while
 * the warning button opens the notice over the key window, where a touch fades it out.
 */
#include "flight/KXFlightPassengerCell.h"

#include <algorithm>

#include "core/TextSizing.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/Window.h"

KXFlightWarningView::KXFlightWarningView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::whiteLevel(0.2).withAlpha(0.5));
    // A fixed 200 by 40 box centred in the frame: in 320 by 568 it starts at 60, 264. The frame is
    // read once, here.
    label = ui::Label::create(gfx::Rect{(frame.width() - 200) / 2, (frame.height() - 40) / 2, 200, 40});
    label->setBackgroundColor(gfx::Color::white());
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::whiteLevel(0.2));
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->testId = "flight-warning";
    addSubview(label);
}

std::shared_ptr<KXFlightWarningView> KXFlightWarningView::initWithFrame(const gfx::Rect& frame) {
    return create(frame);
}

void KXFlightWarningView::setMsg(const std::string& m) {
    if (m == msg_) return;
    msg_ = m;
    label->setText(m);
}

// Does nothing while the view already has a parent or when there is no key window. The view must
// be owned by a shared_ptr, because it hands itself to the window.
void KXFlightWarningView::show() {
    if (superview()) return;
    auto window = MainScreen::keyWindow();
    if (!window) return;
    // Transparent before it is added, so that it does not flash up ahead of the fade.
    setAlpha(0);
    auto me = std::static_pointer_cast<ui::View>(shared_from_this());
    window->addSubview(me);
    // The handler holds the view weakly, so registering it does not by itself keep the notice
    // alive.
    ui::addOverlayToShownScreen(me, [weak = std::weak_ptr<ui::View>(me)] {
        if (auto s = std::static_pointer_cast<KXFlightWarningView>(weak.lock())) s->dismiss();
    });
    ui::View::animate(0.3, [this] { setAlpha(1); });
}

void KXFlightWarningView::dismiss() {
    if (!superview()) return;
    auto self = std::static_pointer_cast<ui::View>(shared_from_this());
    // The view leaves its parent only when the fade has ended. The completion holds a strong
    // pointer, so the view lives until then even if nobody else keeps it.
    ui::View::animate(
        0.3, [this] { setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
}

void KXFlightWarningView::touchesEnded(const ui::Touches&, const ui::Event&) { dismiss(); }

KXFlightPassengerCell::KXFlightPassengerCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

// Makes the parts that each row has, without frames for the labels and the delete button. The
// child strip and the warning button are made when a passenger first needs them.
void KXFlightPassengerCell::build() {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    auto content = contentView();
    deleteBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    deleteBtn->setBackgroundImageForState(gfx::imageNamed("flight_delete"), ui::ControlStateBit::Normal);
    deleteBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        // indexPath is read at the tap, not when the button is made, so it has to be kept current
        // as rows move or are reused.
        if (auto d = delegate.lock()) d->deletePassengerCellForIndexPath(indexPath);
    });
    content->addSubview(deleteBtn);
    nameLab = ui::Label::create();
    nameLab->setFont(gfx::Font::system(15));
    nameLab->setTextColor(gfx::Color::whiteLevel(0.2));
    content->addSubview(nameLab);
    cardNameLab = ui::Label::create();
    cardNameLab->setFont(gfx::Font::system(13));
    cardNameLab->setTextColor(gfx::Color::whiteLevel(0.4));
    content->addSubview(cardNameLab);
    cardIdLab = ui::Label::create();
    cardIdLab->setFont(gfx::Font::system(13));
    cardIdLab->setTextColor(gfx::Color::whiteLevel(0.4));
    content->addSubview(cardIdLab);
    auto arrow = ui::ImageView::create(gfx::Rect{0, 0, 8, 13});
    arrow->setImage(gfx::imageNamed("icon_arrow"));
    // layoutSubviews() finds the arrow by this tag, so the two numbers must stay the same.
    arrow->tag = 77;
    content->addSubview(arrow);
}

void KXFlightPassengerCell::updateWithPassenger(const std::shared_ptr<KXPassengers>& p, const std::string& price,
                                                bool support) {
    passenger = p;
    supportChild = support;
    // Each label is written even for a null passenger, so a reused row does not keep the previous
    // person's details.
    nameLab->setText(p ? p->name.value_or("") : "");
    cardNameLab->setText(p ? p->cardName.value_or("") : "");
    cardIdLab->setText(p ? p->cardID.value_or("") : "");
    // An adult or a null passenger counts as false, which takes away the strip and hides the
    // warning.
    bool children = p && p->isChildren();
    if (supportChild && children) {
        if (!childrenView) {
            childrenView = ui::ImageView::create();
            childrenView->setImage(gfx::imageNamed("children_bg").stretchable(10, 10));
            childrenView->userInteractionEnabled = true;
            childCheckBtn = ui::Button::createWithType(ui::ButtonType::Custom);
            childCheckBtn->setImageForState(gfx::imageNamed("checkbox_unselected"), ui::ControlStateBit::Normal);
            childCheckBtn->setImageForState(gfx::imageNamed("checkbox_selected"), ui::ControlStateBit::Selected);
            // The box shows the ticket kind; the member does not switch it here.
            childCheckBtn->userInteractionEnabled = false;
            childCheckBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { setchildrenEvent(); });
            childrenView->addSubview(childCheckBtn);
            childDescLab = ui::Label::create();
            childDescLab->setFont(gfx::Font::boldSystem(12));
            childDescLab->setTextColor(gfx::Color::whiteLevel(0.4));
            childrenView->addSubview(childDescLab);
            childPriceLab = ui::Label::create();
            childPriceLab->setFont(gfx::Font::boldSystem(12));
            childPriceLab->setTextColor(gfx::Color::rgb255(255, 154, 19));
            childrenView->addSubview(childPriceLab);
            contentView()->addSubview(childrenView);
        }
        // Stands outside the creation block because the strip may be left from another child: the
        // wording, the price and the box must follow the current one. Type 2 gets the infant
        // wording.
        childDescLab->setText(p->type() == 2 ? "购买婴儿票：" : "购买儿童票：");
        childPriceLab->setText(price);
        childCheckBtn->setSelected(p->buyChildren());
    } else if (childrenView) {
        // The strip and its three parts exist together or not at all. layoutSubviews() tests only
        // childrenView before it uses the others, so they have to be reset with it.
        childrenView->removeFromSuperview();
        childrenView.reset();
        childCheckBtn.reset();
        childDescLab.reset();
        childPriceLab.reset();
    }
    // A child in a supporting cabin gets the strip, a child in another cabin the warning, and an
    // adult neither; the two do not show together.
    bool warn = !supportChild && children;
    if (warn && !infoBtn) {
        infoBtn = ui::Button::createWithType(ui::ButtonType::Custom);
        infoBtn->setImageForState(gfx::imageNamed("icon_flight_board_warning"), ui::ControlStateBit::Normal);
        infoBtn->setImageForState(gfx::imageNamed("icon_flight_board_warning_pressed"),
                                  ui::ControlStateBit::Highlighted);
        infoBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { checkFlightBoardWarning(); });
        contentView()->addSubview(infoBtn);
    }
    // Unlike the strip, the button is kept and hidden, ready for the row's next use.
    if (infoBtn) infoBtn->setHidden(!warn);
    // Parts just added have no frame until the next layout, and the warning button's place depends
    // on the new name.
    setNeedsLayout();
}

void KXFlightPassengerCell::setchildrenEvent() {
    if (!childCheckBtn || !passenger) return;
    childCheckBtn->setSelected(!childCheckBtn->isSelected());
    // The choice is stored on the passenger before the delegate is told, so the delegate finds the
    // new value there.
    passenger->setBuyChildren(childCheckBtn->isSelected());
    if (auto d = delegate.lock()) d->childUpdateBuyTicketType(passenger);
}

void KXFlightPassengerCell::checkFlightBoardWarning() {
    // Each tap makes a new notice; the window holds it once shown, so the local pointer may go.
    auto warning = KXFlightWarningView::initWithFrame(MainScreen::bounds());
    warning->setMsg(passenger && passenger->type() == 2 ? "该舱位不支持婴儿票" : "该舱位不支持儿童票");
    warning->show();
}

void KXFlightPassengerCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width();
    // Scales by the content view's width, not the screen's. At 320 the name runs from 44 to 194
    // and the card number from 104 to 284, short of the arrow at 296.
    double s = w / 320;
    deleteBtn->setFrame({10 * s, 13, 24, 24});
    nameLab->setFrame({44 * s, 6, 150 * s, 20});
    cardNameLab->setFrame({44 * s, 27, 60 * s, 18});
    cardIdLab->setFrame({104 * s, 27, 180 * s, 18});
    if (auto arrow = contentView()->viewWithTag(77)) arrow->setFrame({w - 24, 18, 8, 13});
    if (infoBtn) {
        // Measured in the name label's own font, so the button follows the text. At scale 1 a name
        // 60 wide ends at 104 and the button starts at 124; a long name stops it at 200, past the
        // label's end at 194.
        double nameWidth =
            getWidthWithFontConstrainedToSize(nameLab->text(), gfx::Font::system(15), gfx::Size{200, 20});
        infoBtn->setFrame({std::min(64 + nameWidth, 200.0) * s, 1, 30, 30});
    }
    if (childrenView) {
        // At a width of 320 the strip runs from 44 to 304 and from 50 down to 90, so a row with a
        // strip must be at least 90 high.
        childrenView->setFrame({44 * s, 50, w - 60 * s, 40});
        childCheckBtn->setFrame({6, 8, 24, 24});
        childDescLab->setFrame({34, 10, 90, 20});
        // Reads the strip's width, so the strip's frame has to be set first: a width of 260 leaves
        // 130 for the price, ending 6 points before the edge.
        childPriceLab->setFrame({124, 10, childrenView->bounds().width() - 130, 20});
    }
}
