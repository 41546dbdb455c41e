#include "local/billiards/TablePayChoiceAlert.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"

namespace {
// Fills its bounds with copies of one picture, as a pattern colour would.
class TiledImageView : public ui::View {
public:
    explicit TiledImageView(gfx::Image image) : image_(std::move(image)) {
        // The tile covers every point: under it, its own first colour keeps the view opaque.
        if (image_) setBackgroundColor(image_.pixel(0, 0));
    }
    void draw(gfx::Context& ctx, const gfx::Rect&) override {
        if (image_) ctx.drawTiledImage(image_, bounds());
    }

private:
    gfx::Image image_;
};
}  // namespace

gfx::Color TablePayChoiceAlert::destructiveColor() { return gfx::Color::rgb255(128, 0, 0); }

TablePayChoiceAlert::TablePayChoiceAlert() {
    tiles_ = std::make_shared<TiledImageView>(gfx::imageNamed("fengexian.png"));
    box()->setBackgroundColor(std::nullopt);
    box()->insertSubviewAt(tiles_, 0);
}

std::shared_ptr<TablePayChoiceAlert> TablePayChoiceAlert::createWith(const std::vector<std::string>& titles) {
    auto alert = create();
    for (const auto& t : titles) alert->addButtonWithTitle(t);
    return alert;
}

void TablePayChoiceAlert::layoutSubviews() {
    ui::AlertView::layoutSubviews();
    // No title and no message: the buttons start at the top of the box.
    double y = 0;
    for (const auto& b : buttons()) {
        b->setFrame({0, y, kWidth, kButtonHeight});
        b->setFont(gfx::Font::system(17));
        b->setTitleColorForState(destructiveColor(), ui::ControlStateBit::Normal);
        y += kButtonHeight;
    }
    const gfx::Rect all = bounds();
    box()->setFrame({(all.width() - kWidth) / 2, (all.height() - y) / 2, kWidth, y});
    tiles_->setFrame(box()->bounds());
}
