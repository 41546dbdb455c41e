/*
 * Turns dates, amounts and numbers kept as text into short display strings, without any shared
 * state.
 */
#include "flight/FlightTexts.h"

#include <cstdio>

#include "core/DVDateFormatrer.h"
#include "platform/foundation/Value.h"

namespace flighttext {

std::string clockTime(const std::optional<std::string>& datetime) {
    auto when = DVDateFormatrer::dateFromStringFormat(datetime, "yyyy-MM-dd HH:mm:ss");
    return when ? DVDateFormatrer::stringFromDateFormat(*when, "HH:mm") : std::string();
}

std::string wholeYuan(const Money& amount) { return std::to_string(amount.roundedUnits()); }

std::string yuan(const Money& amount) {
    return amount.cents() % 100 == 0 ? std::to_string(amount.wholeUnits()) : amount.text();
}

bool showsCashBack(const std::optional<std::string>& returnAmount) {
    return returnAmount && fnd::intValue(*returnAmount) != 0;
}

std::string shortNumber(const std::optional<std::string>& text) {
    // Missing text counts as 0 and shows as "0".
    double v = text ? fnd::doubleValue(*text) : 0;
    char buf[32];
    // The g format drops trailing zeros, so "7.50" gives "7.5"; from ten million up it switches to
    // exponent form, as in "1.234568e+07".
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

}  // namespace flighttext
