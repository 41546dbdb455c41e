#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// Small readers and writers the request and reply classes share.
namespace httpkit {

// The gateway address of a path: "%@/%@" with the gateway base.
std::string gatewayURL(std::string_view path);

// The reply's "data" when it is a dictionary (or an array), else nullptr.
const fnd::Value* dataDictionary(const fnd::Value& reply);
const fnd::Value* dataArray(const fnd::Value& reply);

// The value under key only when it is a text.
std::optional<std::string> textAt(const fnd::Value& dict, std::string_view key);

// The whole text read as a finite decimal number (blanks around allowed), else nothing.
std::optional<double> strictDecimal(std::string_view text);

// A top-level business field of a kept envelope: the text when it has
// length, otherwise no key at all (a reused request drops an old value).
void putOrErase(fnd::Value& envelope, const char* key, const std::optional<std::string>& value);
void putOrErase(fnd::Value& envelope, const char* key, const std::string& value);

// The signed-in member's id at this moment (requests that read it when they are sent), or nothing.
std::optional<std::string> signedInMemberId();

// How every form sends the sex: 1 (男) as "M", 0 (女) as "F".
std::string sexCode(int sex);

}  // namespace httpkit
