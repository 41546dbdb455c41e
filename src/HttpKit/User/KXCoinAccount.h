#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Geometry.h"

// One movement of the member's cash coupons, with its row's layout computed once and kept.
class KXCoinAccount : public fnd::Object {
    FND_CREATE(KXCoinAccount)
public:
    std::optional<std::string> operateUserType, operateUserId, operateUserName, clientType, businessType, operateType,
        sourceUserId, targetUserId, tradeOrderNumber, tradeAmount, tradeType, createdTime, updatedTime, accountType,
        tradeDescription, iconUrl;

    static std::shared_ptr<KXCoinAccount> fromDictionary(const fnd::Value& dict);

    // "createdTime" read as "yyyy-MM-dd HH:mm:ss"; nothing when missing or not a time.
    std::optional<fnd::Date> createdDate();
    // The row's height for a screen of this width; the first call lays the row out for good.
    double cellHeight(double screenWidth);
    gfx::Rect iconViewF() const { return iconViewF_; }
    gfx::Rect inFoTextLabelF() const { return inFoTextLabelF_; }
    gfx::Rect dateTextLabelF() const { return dateTextLabelF_; }
    gfx::Rect coinLabelF() const { return coinLabelF_; }

private:
    bool dateRead_ = false;
    std::optional<fnd::Date> createdDate_;
    std::optional<double> cellHeight_;
    gfx::Rect iconViewF_, inFoTextLabelF_, dateTextLabelF_, coinLabelF_;
};
