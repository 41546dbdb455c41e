/*
 * Declares a cell that turns a case's photos into buttons and passes taps to a callback.
 */
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/Button.h"

// The case's evidence photos, four to a row; a tap reports the photo's index.
class KXAfterSaleDetailPhotoCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXAfterSaleDetailPhotoCell> create(const std::string& reuseIdentifier = "photoCell") {
        return std::make_shared<KXAfterSaleDetailPhotoCell>(reuseIdentifier);
    }
    explicit KXAfterSaleDetailPhotoCell(const std::string& reuseIdentifier);

    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::vector<std::shared_ptr<ui::Button>> photos;
    // Receives a zero-based index into the proof list; while it is empty, taps do nothing.
    std::function<void(int index)> photoClick;

    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);
    // Discards and rebuilds all the buttons at the cell's present width, even for an unchanged
    // record.
    void loadPhotos();
    void imgAction(ui::Button& button);
};
