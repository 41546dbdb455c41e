/*
 * Builds the two rows of a shop's detail table and feeds the photo browser opened from the first.
 * Section 0 holds the summary cell, which reports photo taps back here through its delegate;
 * section 1 holds the address cell, whose button leads to telBtnCallback. Opening the browser
 * first fills photos from the current shop, and the browser then asks for them by index.
 */
#include "shops/KXAroundMallDetailDataSource.h"

#include "HttpKit/Shops/KXQRCodeShop.h"
#include "kit/KitImages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "shops/KXAroundMallAddressCell.h"

double KXAroundMallDetailDataSource::rowHeightForIndexPath(const ui::IndexPath& ip) const {
    if (ip.section == 0) return 135;
    if (ip.section == 1) return 44;
    return 0;
}

std::shared_ptr<ui::TableViewCell> KXAroundMallDetailDataSource::summaryCellForTableView(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<KXAroundMallSummaryCell>(
        table.dequeueReusableCell(KXAroundMallSummaryCell::kIdentifier));
    if (!cell) cell = KXAroundMallSummaryCell::create();
    cell->setWithShopDetail(shopDetail);
    // Set on each pass, so a reused cell reports to this data source. The link is weak, as the
    // cell may outlive it.
    cell->delegate = std::weak_ptr<KXAroundMallSummaryCellDelegate>(shared_from_this());
    return cell;
}

std::shared_ptr<ui::TableViewCell> KXAroundMallDetailDataSource::addressCellForTableView(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<KXAroundMallAddressCell>(
        table.dequeueReusableCell(KXAroundMallAddressCell::kIdentifier));
    if (!cell) {
        cell = KXAroundMallAddressCell::create();
        // The action is added only to a new cell. Adding it on reuse as well would pile up
        // handlers, and one tap would then call several times.
        std::weak_ptr<KXAroundMallDetailDataSource> weak = weak_from_this();
        cell->telBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->telBtnAction(static_cast<ui::Button&>(sender));
        });
    }
    cell->textLabel()->setNumberOfLines(0);
    cell->textLabel()->setText(shopDetail ? shopDetail->address.value_or("") : "");
    cell->iconView->setImage(kitImage("icon_hotel_address"));
    return cell;
}

std::shared_ptr<ui::TableViewCell> KXAroundMallDetailDataSource::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    if (ip.section == 0) return summaryCellForTableView(table);
    return addressCellForTableView(table);
}

void KXAroundMallDetailDataSource::telBtnAction(ui::Button& sender) {
    if (telBtnCallback) telBtnCallback(sender);
}

void KXAroundMallDetailDataSource::showPhotoBrowser() {
    // Built afresh at each opening, so the pictures are those of the shop held now and none are
    // listed twice.
    photos.clear();
    if (shopDetail)
        for (const auto& url : shopDetail->img_url) photos.push_back(BrowserPhoto{{}, url});
    auto browser = PhotoBrowser::createViewer(std::weak_ptr<PhotoBrowserSource>(shared_from_this()), 0);
    // The controller is held weakly: if it is gone or has no navigation controller, nothing is
    // pushed.
    auto vc = viewController.lock();
    if (auto nav = vc ? vc->navigationController() : nullptr) nav->pushViewController(browser, true);
}

BrowserPhoto KXAroundMallDetailDataSource::photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) {
    // An index past the end gives an empty photo.
    if (index >= photos.size()) return {};
    return photos[index];
}
