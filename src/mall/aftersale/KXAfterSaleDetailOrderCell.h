/*
 * Declares a cell that shows the goods line of one case and sizes itself to the text.
 */
#pragma once
#include <memory>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The returned order line: picture, name, attributes, quantity, amount and goods status.
class KXAfterSaleDetailOrderCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXAfterSaleDetailOrderCell> create(const std::string& reuseIdentifier = "orderCell") {
        return std::make_shared<KXAfterSaleDetailOrderCell>(reuseIdentifier);
    }
    explicit KXAfterSaleDetailOrderCell(const std::string& reuseIdentifier);

    // Compared by pointer in setSaleInfo, which ignores the record already held.
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::shared_ptr<ui::ImageView> pic;
    std::shared_ptr<ui::Label> name, size, quantity, price, status;

    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);
    void layoutSubviews() override;
    // Needs the final width first, because all five labels may wrap; call it again after the frame
    // is changed.
    void fitHeight();
};
