#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/RWBaseRequest.h"
#include "platform/foundation/Value.h"

class KXUserInfo;

// Small readers and helpers the request and reply classes share; the field writers are beside
// RWBaseRequest (putIfSet, putIfLength).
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

// A request posted to a path of the gateway base ("%@/%@").
void postToGateway(RWBaseRequest& request, std::string_view path);

// Both fields, or neither when either has no length.
void putBothOrNeither(fnd::Value& envelope, const char* key1, const std::optional<std::string>& value1,
                      const char* key2, const std::optional<std::string>& value2);

// The member record a reply carries as its "data" dictionary.
std::shared_ptr<KXUserInfo> memberRecordOf(const fnd::Value& reply);

// How every form sends the sex: 1 (男) as "M", 0 (女) as "F".
std::string sexCode(int sex);

}  // namespace httpkit
