#pragma once
#include <optional>
#include <string>

#include "sandbox/lib/Context.h"

namespace sandbox {

class Server;

// The flight orders of the gateway ("02"): list (an enterprise account's with its employees'),
// detail, cancel, delete, the card payment of a placed order, and the partner's payment pages
// on the flight service base.
void registerFlightOrderRoutes(Server& server);

// Why the card fields of a request cannot pay (the card processor's answer), or nothing when
// the card is good. The fields are DES-encrypted with the card key; the issuer code is plain.
std::optional<std::string> flightCardRefusal(const Context& ctx);

}  // namespace sandbox
