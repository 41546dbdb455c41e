#pragma once
#include <memory>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The case's order number, kind, status, date and description; fits its height to them.
class KXAfterSaleDetailInfoCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXAfterSaleDetailInfoCell> create(const std::string& reuseIdentifier = "infoCell") {
        return std::make_shared<KXAfterSaleDetailInfoCell>(reuseIdentifier);
    }
    explicit KXAfterSaleDetailInfoCell(const std::string& reuseIdentifier);

    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::shared_ptr<ui::Label> labelOrder, labelType, labelStatus, labelDate, labelDesc;
    std::shared_ptr<ui::Label> order, type, status, date, desc;

    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);
    void layoutSubviews() override;
    // Lays out at the current width and sets the height to the description's bottom plus 10.
    void fitHeight();

private:
    std::shared_ptr<ui::ImageView> icon_;
};
