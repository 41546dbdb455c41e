#pragma once
#include <string>

// Whether an address is on one of the club's own hosts: the same scheme, host
// and port as one of the service bases in the settings (gateway, portals,
// lucky draw, collector).
bool isClubHost(const std::string& url);

// A club page's address with the signed member parameters appended
// ("user_id", "app_key", "token", "signature", "timestamp", "app_from=IOS").
// The member's token and id go only to the club's own hosts: any other
// address, and any address while nobody is signed in, comes back unchanged.
std::string signedMemberURL(const std::string& url);
