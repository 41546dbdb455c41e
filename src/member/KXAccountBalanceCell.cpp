/*
 * Lays out one bill row and works out how tall it must be. heightFor and setData both take the
 * description's box from descriptionFrame, so the measured height and the drawn row agree. The
 * constructor sets only fonts and styles; the frames come with the data.
 */
#include "member/KXAccountBalanceCell.h"

#include "core/TextSizing.h"
#include "kit/MainScreen.h"
#include "member/BillAmount.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {
// The description's lines: wrapped within the room left of the amount, at least one line high.
gfx::Rect descriptionFrame(const std::string& text) {
    double s = MainScreen::factor();
    // The font must be the one given to infoTextLabel, or the measured lines would differ from the
    // drawn ones. The height of 1e6 leaves the text free to wrap as far as it needs.
    double height = getHeightWithFontConstrainedToSize(text, gfx::Font::system(12), {190 * s, 1e6});
    // The box runs from 50 to 240, where the amount begins. A missing description still takes 15,
    // so the time below keeps its place.
    return {50 * s, 8 * s, 190 * s, std::max(15 * s, height)};
}
}  // namespace

double KXAccountBalanceCell::heightFor(const KXAccountBalance& data) {
    double s = MainScreen::factor();
    // The time follows the description, the row ends 6 below it: 44 for a one-line row.
    return descriptionFrame(data.tradeDescription.value_or("")).maxY() + 15 * s + 6 * s;
}

KXAccountBalanceCell::KXAccountBalanceCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    iconView = ui::ImageView::create();
    purchaseLabel = ui::Label::create();
    purchaseLabel->setFont(gfx::Font::system(10));
    purchaseLabel->setNumberOfLines(0);
    infoTextLabel = ui::Label::create();
    infoTextLabel->setFont(gfx::Font::system(12));
    infoTextLabel->setNumberOfLines(0);
    dateTextLabel = ui::Label::create();
    dateTextLabel->setFont(gfx::Font::system(12));
    coinLabel = ui::Label::create();
    coinLabel->setFont(gfx::Font::system(16));
    coinLabel->setTextAlignment(gfx::TextAlignment::Right);
    // Seventy points hold four figures and the cents; a larger amount shrinks into them.
    coinLabel->adjustsFontSizeToFitWidth = true;
    coinLabel->minimumScaleFactor = 0.8;
    for (const std::shared_ptr<ui::View>& v :
         {std::static_pointer_cast<ui::View>(iconView), std::static_pointer_cast<ui::View>(purchaseLabel),
          std::static_pointer_cast<ui::View>(infoTextLabel), std::static_pointer_cast<ui::View>(dateTextLabel),
          std::static_pointer_cast<ui::View>(coinLabel)})
        contentView()->addSubview(v);
}

// Without data the cell keeps what it showed before. With data every frame and text is set again,
// since a reused cell holds the values of another row.
void KXAccountBalanceCell::setData(const std::optional<KXAccountBalance>& data) {
    if (!data) return;
    double s = MainScreen::factor();
    iconView->setFrame({20 * s, 10 * s, 20 * s, 15 * s});
    if (data->iconUrl && !data->iconUrl->empty())
        ui::ImageLoader::shared().setImage(iconView, *data->iconUrl);
    else {
        // A reused cell may still be loading the former row's icon; the load is cancelled before
        // the image is cleared, so it cannot turn up here afterwards.
        ui::ImageLoader::shared().cancel(iconView.get());
        iconView->setImage({});
    }
    purchaseLabel->setFrame({20 * s, 30 * s, 30 * s, 10 * s});
    purchaseLabel->setText(data->operateTypeName.value_or(""));
    const gfx::Rect description = descriptionFrame(data->tradeDescription.value_or(""));
    infoTextLabel->setFrame(description);
    infoTextLabel->setText(data->tradeDescription.value_or(""));
    // Sits directly under the description and moves down with it: at factor 1, a text 30 high puts
    // the time at 38 and makes the row 59 tall.
    dateTextLabel->setFrame({50 * s, description.maxY(), 150 * s, 15 * s});
    dateTextLabel->setText(data->createdTime.value_or(""));
    coinLabel->setFrame({240 * s, 10 * s, 70 * s, 20 * s});
    coinLabel->setText(data->tradeAmount.value_or(""));
    // Income is red; spends, zero and a missing amount are green.
    coinLabel->setTextColor(bill::isIncome(data->tradeAmount) ? gfx::Color::red() : gfx::Color::green());
}
