/*
 * Declares the flower page, which acts as the data source and delegate of its own table and as the
 * source of pictures for the photo browser. The product id must be set before the view loads,
 * since loading sends the request with it. The views stay null until a flower has arrived.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Flower/KXFlowerDetailRequest.h"
#include "flower/KXFolwerViewBaseController.h"
#include "kit/widgets/PhotoBrowser.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

class KXNullView;
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// One flower: picture, guide and member price, the cash coupons it gives, its language of
// flowers, the quantity, the picture-text description and "立即购买" into the order form.
class KXFlowerDetailViewController : public KXFolwerViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public PhotoBrowserSource {
    FND_CREATE(KXFlowerDetailViewController)
public:
    KXFlowerDetailViewController();
    ~KXFlowerDetailViewController() override;

    // Inputs from the code that opens the page; nothing in the page assigns them. produceID is
    // read when the view loads, headImgUrl only when the browser asks for the picture.
    std::optional<std::string> produceID, headImgUrl;
    std::shared_ptr<KXFlowerDetailRequest> detailRequest;
    std::shared_ptr<KXFlowerDetailInfo> flowerDetailInfo;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::ImageView> headImage;
    // The text of quantityLabel is the only record of the chosen quantity, so it must remain a
    // plain number.
    std::shared_ptr<ui::Label> marketPriceLabel, priceLabel, couponLabel, languageLabel, quantityLabel;
    std::shared_ptr<ui::Button> buyButton;

    void loadView() override;
    void viewDidLoad() override;

    void getFlowerDetail();
    void updateViewWithData(const std::shared_ptr<KXFlowerDetailInfo>& info, const std::optional<fnd::Error>& error);
    void setQuantity(int64_t quantity);
    int64_t quantity() const;
    void Del();
    void Add();
    void Buy();
    void ClickEventOnImage();

    // The single row opens the picture-text description; the rest of the page's content lies in
    // the table's header view.
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return 1; }
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override;

private:
    void buildPage();
    // Set when the views are first built and never cleared.
    bool built_ = false;
    bool loading_ = false;
};
