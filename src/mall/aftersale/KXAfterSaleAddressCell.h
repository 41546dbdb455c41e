/*
 * Declares a cell that keeps the record it shows and resizes itself when given another one.
 */
#pragma once
#include <memory>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// The case's contact: name, mobile and address.
class KXAfterSaleAddressCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXAfterSaleAddressCell> create(const std::string& reuseIdentifier = "addressCell") {
        return std::make_shared<KXAfterSaleAddressCell>(reuseIdentifier);
    }
    explicit KXAfterSaleAddressCell(const std::string& reuseIdentifier);

    // The record last passed to setSaleInfo, which compares against it; assigning it directly
    // leaves the labels unchanged.
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::shared_ptr<ui::Label> name, phone, address;

    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);
    void layoutSubviews() override;
    // Call after changing the width, since setSaleInfo skips it for the same record.
    void fitHeight();

private:
    std::shared_ptr<ui::ImageView> background_, icon_;
    std::shared_ptr<ui::Label> title_, nameCaption_, phoneCaption_, addressCaption_;
};
