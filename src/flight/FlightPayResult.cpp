/*
 * Decides a payment's outcome by comparing a page address with the configured result address, and
 * cuts order codes out of trade numbers.
 */
#include "flight/FlightPayResult.h"

#include <algorithm>

#include "core/Constants.h"
#include "platform/foundation/Url.h"

namespace flightpay {
namespace {

std::string lowered(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

int portOf(const fnd::Url& u) {
    // An address without a port counts as using its scheme's default, so https with no port equals
    // https with port 443.
    if (u.port != 0) return u.port;
    return lowered(u.scheme) == "https" ? 443 : 80;
}

}  // namespace

PageResult resultOfAddress(const std::string& address) {
    auto target = fnd::Url::parse(address);
    auto own = fnd::Url::parse(kFlightPayResultURL());
    if (!target || !own) return PageResult::None;
    if (lowered(target->scheme) != lowered(own->scheme) || lowered(target->host) != lowered(own->host) ||
        portOf(*target) != portOf(*own) || target->path != own->path)
        return PageResult::None;
    // The first "status" field decides, and later ones are not read.
    for (const auto& [key, value] : target->queryItems())
        if (key == "status") return value == "1" ? PageResult::Paid : PageResult::Failed;
    return PageResult::Failed;
}

std::string orderCodeOfTrade(const std::string& tradeNo) {
    // A mark at position 0 is ignored, so the code is never cut to an empty text; a number without
    // a mark comes back whole.
    for (const char* mark : {"_R_", "_A_"})
        if (auto at = tradeNo.find(mark); at != std::string::npos && at > 0) return tradeNo.substr(0, at);
    return tradeNo;
}

}  // namespace flightpay
