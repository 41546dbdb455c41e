#pragma once
#include "sandbox/lib/RecordedRequest.h"
#include "sandbox/lib/payment/Ledger.h"

#include <optional>
#include <string>

namespace sandbox {

class Server;

// Helpers the account and membership routes share.
namespace acct {

// The routes' own part of the server state ("account"); call under withState.
Json& accountState(Json& root);

// Sends a code to the phone, or answers the refusal when the phone was sent too many lately
// (settings "smsPerMinute", 1, and "smsPerHour", 10, counted over every purpose).
std::optional<Json> issueSms(Server& server, const std::string& phone, const std::string& purpose);
enum class SmsCheck { Ok, Wrong, Expired, Void };
// Checks the latest unused code of the phone and purpose; a right code is used up. After the
// setting "smsWrongCodeLimit" (5) wrong tries the code is void, right or not.
SmsCheck checkSms(Server& server, const std::string& phone, const std::string& purpose, const std::string& code);
Json smsFailure(SmsCheck check);

bool validPhone(const std::string& phone);
bool validResidentId(const std::string& number);
// The name of a traveller's certificate type by its code ("01" is "身份证"); nothing for a code
// no traveller may carry.
const char* certificateTypeName(const std::string& code);

// Passwords are kept as PBKDF2-SHA256 with a salt of their own, at the setting
// "passwordIterations" (600,000; tests lower it). A fixture's password waits in clear until its
// first check hashes it, so starting the sandbox costs no hashing.
Json passwordEntry(Server& server, const std::string& password);
Json pendingPasswordEntry(const std::string& password);
bool passwordMatches(const Json& entry, const std::string& password);
// As passwordMatches; a fixture's clear password is replaced by its hash.
bool checkPassword(Server& server, Json& entry, const std::string& password);
bool checkMemberPassword(Server& server, const std::string& userId, const std::string& password);

// Wrong passwords: after the setting "passwordFailureLimit" (10) an account (a member id, or
// "card:" and a card number) is locked for "passwordLockSeconds" (900), right password or not.
std::optional<Json> passwordLockRefusal(Server& server, const std::string& account);
void notePassword(Server& server, const std::string& account, bool right);

// A refusal as the gateway answers it: status, message and the suggestion.
Json refuse(const std::string& status, const std::string& message);

std::optional<std::string> memberIdByPhone(Server& server, const std::string& phone);
std::optional<std::string> memberIdByCard(Server& server, const std::string& cardNumber);
// Adds a member (the record gets a new userId) and answers the id. The cash coupons its record holds
// ("points") are the member's joining gift, credited by the ledger as a movement of the statement.
std::string addMember(Server& server, Json record, const std::string& password);
Json newMemberRecord(const std::string& phone);
Json withToken(Json record, const std::string& token);

// Marks a card, upgrade or renewal order closed in the club's record (left unpaid, replaced), unless paid.
void memberOrderClosed(Server& server, const PayableOrder& closed);

// Cards, purchase, upgrade, document types, employees (Membership.cpp).
void loadMembershipData(Server& server);
void registerMembershipRoutes(Server& server);

}  // namespace acct
}  // namespace sandbox
