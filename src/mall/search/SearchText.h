#pragma once
#include <string>
#include <string_view>

namespace mallsearch {

// The text without the blanks (Unicode space separators and tabs) at either end.
std::string trimBlanks(std::string_view text);

}  // namespace mallsearch
