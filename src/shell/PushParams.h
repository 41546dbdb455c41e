#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Value.h"

// Reads a push message's "type_content" (key=value&key=value). A pair begins
// only at the start or after an "&" followed by one of the known keys and
// "=", so a value keeps the "=" and "&" that belong to it (a url with a
// query, say). Values are taken as they stand (no percent-decoding).
fnd::Value pushParamsFromContent(std::string_view content, const std::vector<std::string>& knownKeys);
