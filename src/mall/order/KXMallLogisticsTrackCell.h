#pragma once
#include <memory>
#include <string>

#include "HttpKit/Order/KXMallExpressItem.h"
#include "kit/loading/KXBaseLineCell.h"

// One trace line of a parcel: what happened and when; the newest line in green.
class KXMallLogisticsTrackCell : public KXBaseLineCell {
public:
    explicit KXMallLogisticsTrackCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXMallLogisticsTrackCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallLogisticsTrackCell>(std::move(reuseIdentifier));
    }
    std::shared_ptr<KXMallExpressItem> trackInfo;
    bool isLastInfo = false;
    // Fills the labels only for a different line.
    void setTrackInfo(const std::shared_ptr<KXMallExpressItem>& item);
    // Lays the row out again only when the value changes.
    void setIsLastInfo(bool last);
    void layoutSubviews() override;

private:
    void applyColors();
};
