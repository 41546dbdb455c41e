#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// How the module's screens read a reply dictionary (`jsonDic`). A reply that carries no status at
// all ("code" on the envelope hosts, "Result" on the order centre and the merchant queries) is a
// failure: an empty or foreign answer is never taken for a success.
namespace local {

// The integer value of a status field given as a number's text or a JSON number; nothing when the
// key is missing or holds anything else (a list, a dictionary, a boolean, a null).
std::optional<int64_t> statusOf(const fnd::Value& reply, const char* key);

// "code" present and 0.
bool envelopeSucceeded(const fnd::Value& reply);
// "Result" present and 1.
bool resultSucceeded(const fnd::Value& reply);
// The comment check's rule: "Result" present and not 0.
bool resultIsYes(const fnd::Value& reply);

// The server's message: "msg" of an envelope reply, "Remark" of the others; nothing unless a text
// with length.
std::optional<std::string> envelopeMessage(const fnd::Value& reply);
std::optional<std::string> resultRemark(const fnd::Value& reply);

// The payload ("data" or "Data") when it has the kind asked for, else nullptr.
const fnd::Value* objectAt(const fnd::Value& reply, const char* key);
const fnd::Value* arrayAt(const fnd::Value& reply, const char* key);
std::optional<std::string> textOf(const fnd::Value& reply, const char* key);

}  // namespace local
