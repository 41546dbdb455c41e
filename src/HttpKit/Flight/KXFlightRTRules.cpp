/*
 * Turns the change and refund conditions of a cabin into display texts and measures how tall each
 * one draws. initWithDataInfo has to run before a height is first read, because the first measured
 * height is kept.
 */
#include "HttpKit/Flight/KXFlightRTRules.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/TextSizing.h"
#include "core/views/MainScreen.h"
#include "platform/gfx/Font.h"

namespace {

double ruleTextHeight(double& stored, const std::optional<std::string>& text) {
    // A kept height wins even if the text has changed since; setting it to 0 makes the next read
    // measure again.
    if (stored > 0) return stored;
    if (!text || text->empty()) return stored;
    // A screen 375 points wide gives 375 / 320 * 270, about 316 points.
    double width = mainScreenBounds().width() / 320.0 * 270.0;
    stored = getHeightWithFontConstrainedToSize(*text, gfx::Font::system(12), gfx::Size{width, 600});
    return stored;
}

}  // namespace

void KXFlightRTRules::initWithDataInfo(const fnd::Value& info) {
    auto text = [&info](const char* key) { return info.is_object() ? httpkit::textAt(info, key) : std::nullopt; };
    Airline = text("Airline");
    Cabin = text("Cabin");
    ChangeSdate = text("ChangeSdate");
    ChangeEdate = text("ChangeEdate");
    RefundSdate = text("RefundSdate");
    RefundEdate = text("RefundEdate");
    Change = text("change_rule");
    // Change and Refund fall back to a fixed text, so neither is empty after a fill; Remark can
    // be.
    if (!Change || Change->empty()) Change = "改签补差价";
    Refund = text("refund_rule");
    if (!Refund || Refund->empty()) Refund = "不支持退票";
    Remark = text("remark");
}

double KXFlightRTRules::changeHeight() { return ruleTextHeight(changeHeight_, Change); }
double KXFlightRTRules::refundHeight() { return ruleTextHeight(refundHeight_, Refund); }
double KXFlightRTRules::remarkHeight() { return ruleTextHeight(remarkHeight_, Remark); }
