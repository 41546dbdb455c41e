#pragma once
#include <string>

namespace flightpay {

enum class PageResult { None, Paid, Failed };

// What an address a partner page asks to open says about the payment. Only the partner's own
// result address counts: the scheme, host and port of the result address setting and its path
// exactly. Its "status" field reads "1" for a paid order; anything else, or no field, is a failure.
PageResult resultOfAddress(const std::string& address);

// The order's own code of a trade number ("F100_R_77" for an upgrade, "F100_A_5" for a change).
std::string orderCodeOfTrade(const std::string& tradeNo);

}  // namespace flightpay
