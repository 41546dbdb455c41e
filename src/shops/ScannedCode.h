#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the QR reader makes of a scanned text, apart from the screen (it takes nothing but the text).
namespace scanned {

using Code = std::map<std::string, std::string>;

std::vector<std::string> split(const std::string& text, char sep);
// key=value pieces; a piece with fewer than two parts adds nothing, a third part is dropped, a
// later key replaces an earlier one.
Code pairs(const std::vector<std::string>& pieces);
// Standard Base64 with its padding, white space skipped; the bytes must be UTF-8 text.
std::optional<std::string> base64Text(const std::string& text);
std::string value(const Code& code, const char* key);
// The club's own code (plain or in Base64): its pairs when a whole piece is "vantoria" or
// "billiards", else nothing.
Code clubCode(const std::string& text);
// The query of a link to the travel host: its scheme, host and port and, below its base path, a
// page of it. A link that merely names the host somewhere (another site's parameter) is none.
std::optional<std::string> travelLinkQuery(const std::string& text, const std::string& travelBase);

}  // namespace scanned
