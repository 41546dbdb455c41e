#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

// A plain row with the cell's title and a right-aligned detail, both 16 pt grey.
class KXMallMailTileAdsCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXMallMailTileAdsCell> create(const std::string& reuseIdentifier = "mailTileAdsCell") {
        return std::make_shared<KXMallMailTileAdsCell>(reuseIdentifier);
    }
    explicit KXMallMailTileAdsCell(const std::string& reuseIdentifier);
};
