/*
 * Replaces the grey row's value label with a minus button, a number on a background image and a
 * plus button. Taps go straight to the delegate; numLab gets no text here and is filled from
 * outside.
 */
#include "mall/returns/KXGoodsRetNumCell.h"

#include "kit/KitImages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXGoodsRetNumCell::KXGoodsRetNumCell(std::string reuseIdentifier) : KXGoodsRetGrayCell(std::move(reuseIdentifier)) {
    setIsGray(false);
    setSelectable(false);
    keyLab->setText("提交数量");
    // The label's x marks where the controls begin, so it is read before the label leaves the
    // panel.
    const double start = valueLab->frame().x(), h = grayView->bounds().height();
    valueLab->removeFromSuperview();
    const gfx::Image minusImage = kitImage("g_ret_minus");
    // The margin beside an image centred in a 44-wide button: 12 for a 20-wide image. Moving the
    // button left by it puts the image, not the button, at the value column.
    const double g = 22 - minusImage.size().width / 2;
    minusButton = ui::Button::createWithType(ui::ButtonType::Custom);
    minusButton->setFrame({start - g, 0, 44, h});
    minusButton->setImageForState(minusImage, ui::ControlStateBit::Normal);
    minusButton->testId = "return-minus";
    grayView->addSubview(minusButton);

    const gfx::Image bg = kitImage("g_ret_num_bg");
    auto background = ui::ImageView::create(bg);
    // Overlaps the minus button by that margin so the background meets the image: from start 100
    // the button spans 88 to 132, the image 100 to 120, and the background begins at 120.
    const gfx::Rect numFrame{minusButton->frame().maxX() - g, (h - bg.size().height) / 2, bg.size().width,
                             bg.size().height};
    background->setFrame(numFrame);
    grayView->addSubview(background);
    numLab = ui::Label::create(numFrame);
    numLab->setFont(gfx::Font::system(14));
    numLab->setTextAlignment(gfx::TextAlignment::Center);
    numLab->setBackgroundColor(gfx::Color::clear());
    grayView->addSubview(numLab);

    plusButton = ui::Button::createWithType(ui::ButtonType::Custom);
    plusButton->setFrame({numFrame.maxX() - g, 0, 44, h});
    plusButton->setImageForState(kitImage("g_ret_plus"), ui::ControlStateBit::Normal);
    plusButton->testId = "return-plus";
    grayView->addSubview(plusButton);

    // The delegate is looked up at each tap, so it may be set after construction; without one a
    // tap does nothing.
    minusButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto d = delegate.lock()) d->goodsRetNumberCellDidMinusNumber(*this);
    });
    plusButton->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (auto d = delegate.lock()) d->goodsRetNumberCellDidAddNumber(*this);
    });
}
