/*
 * Parses one coupon movement from JSON and lazily derives two things from it: its creation date
 * and the layout of its table row. Both results are kept after the first request, so the texts
 * they depend on must be set before that. The frame getters only return what cellHeight stored, so
 * cellHeight has to run before they are read.
 */
#include "HttpKit/User/KXCoinAccount.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/DVDateFormatrer.h"
#include "core/TextSizing.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextLayout.h"

std::shared_ptr<KXCoinAccount> KXCoinAccount::fromDictionary(const fnd::Value& dict) {
    auto c = KXCoinAccount::create();
    // Pairs each JSON key with the address of its field in the new object, so one loop fills them
    // all. A new field needs a row here or it stays unset.
    const std::pair<const char*, std::optional<std::string>*> keys[] = {{"operateUserType", &c->operateUserType},
                                                                        {"operateUserId", &c->operateUserId},
                                                                        {"operateUserName", &c->operateUserName},
                                                                        {"clientType", &c->clientType},
                                                                        {"businessType", &c->businessType},
                                                                        {"operateType", &c->operateType},
                                                                        {"sourceUserId", &c->sourceUserId},
                                                                        {"targetUserId", &c->targetUserId},
                                                                        {"tradeOrderNumber", &c->tradeOrderNumber},
                                                                        {"tradeAmount", &c->tradeAmount},
                                                                        {"tradeType", &c->tradeType},
                                                                        {"createdTime", &c->createdTime},
                                                                        {"updatedTime", &c->updatedTime},
                                                                        {"accountType", &c->accountType},
                                                                        {"tradeDescription", &c->tradeDescription},
                                                                        {"iconUrl", &c->iconUrl}};
    for (const auto& [key, field] : keys) *field = httpkit::textAt(dict, key);
    return c;
}

std::optional<fnd::Date> KXCoinAccount::createdDate() {
    // A separate flag marks the read as done, because an empty createdDate_ may also mean that the
    // text was no valid time. Such a text is therefore not parsed again on each call.
    if (!dateRead_) {
        createdDate_ = DVDateFormatrer::dateFromStringFormat(createdTime, "yyyy-MM-dd HH:mm:ss");
        dateRead_ = true;
    }
    return createdDate_;
}

double KXCoinAccount::cellHeight(double screenWidth) {
    // The width is ignored once a height is stored, so a later call with another width still
    // returns the first layout.
    if (cellHeight_) return *cellHeight_;
    iconViewF_ = gfx::Rect{15, 15, 20, 20};
    // The icon ends at 15 + 20 = 35, so both texts start at x = 40.
    double x = iconViewF_.maxX() + 5;
    gfx::Size desc = getSizeWithFontConstrainedToSize(tradeDescription.value_or(""), gfx::Font::system(14),
                                                      {screenWidth - 40 - 75, 1e6});
    inFoTextLabelF_ = gfx::Rect{x, 8, desc.width, desc.height};
    gfx::Size time = gfx::measureText(createdTime.value_or(""), gfx::Font::system(12));
    dateTextLabelF_ = gfx::Rect{x, inFoTextLabelF_.maxY() + 5, time.width, time.height};
    // Set against the right edge, with its 40-high box centred on the description by starting 20
    // above its middle.
    coinLabelF_ = gfx::Rect{screenWidth - 80, inFoTextLabelF_.midY() - 20, 80, 40};
    // The row ends 5 below the date. If the description is 17 high and the date 14, the date
    // starts at 8 + 17 + 5 = 30 and the row is 30 + 14 + 5 = 49 high.
    cellHeight_ = dateTextLabelF_.maxY() + 5;
    return *cellHeight_;
}
