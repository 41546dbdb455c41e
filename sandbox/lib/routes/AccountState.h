#pragma once
#include "sandbox/lib/RecordedRequest.h"

#include <optional>
#include <string>

namespace sandbox {

class Server;

// Helpers the account and membership routes share.
namespace acct {

// The routes' own part of the server state ("account"); call under withState.
Json& accountState(Json& root);

std::string issueSms(Server& server, const std::string& phone, const std::string& purpose);
enum class SmsCheck { Ok, Wrong, Expired };
// Checks the latest unused code of the phone and purpose; a right code is used up.
SmsCheck checkSms(Server& server, const std::string& phone, const std::string& purpose, const std::string& code);
Json smsFailure(SmsCheck check);

bool validPhone(const std::string& phone);
bool validResidentId(const std::string& number);

Json passwordEntry(const std::string& password);
bool passwordMatches(const Json& entry, const std::string& password);

// A refusal as the gateway answers it: status, message and the suggestion.
Json refuse(const std::string& status, const std::string& message);

std::optional<std::string> memberIdByPhone(Server& server, const std::string& phone);
std::optional<std::string> memberIdByCard(Server& server, const std::string& cardNumber);
// Adds a member (the record gets a new userId) and answers the id.
std::string addMember(Server& server, Json record, const std::string& password);
Json newMemberRecord(const std::string& phone);
Json withToken(Json record, const std::string& token);

// The sandbox clock in seconds.
double sandboxNow(const Server& server);

// Cards, purchase, upgrade, document types, employees (Membership.cpp).
void loadMembershipData(Server& server);
void registerMembershipRoutes(Server& server);

}  // namespace acct
}  // namespace sandbox
