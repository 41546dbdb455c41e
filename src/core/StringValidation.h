#pragma once
#include <optional>
#include <string>
#include <string_view>

// Checks that forms run before sending: mainland mobile numbers, resident ID
// numbers (15 or 18 characters) with the birth date they carry, and the two
// ways input limits count text length.

// The whole text matches one of the mainland mobile-number patterns.
bool checkPhoneNumberValid(const std::optional<std::string>& text);
// The digits only; 13 digits lose their first two (the country prefix 86).
std::string filterInvalidStringToMobile(std::string_view text);

// The resident ID check: length, body digits, birth date, province, check character.
bool validateIDCardNumber(std::string_view text);
// "yyyy-MM-dd" of a valid ID number, otherwise nothing.
std::optional<std::string> getBirthdayForIDCard(std::string_view text);

// The check steps, in the order validateIDCardNumber runs them. They work on the
// normalised body the validation keeps (main thread only).
bool matchesLenght(std::string_view normalised);
bool matchesNum(std::string_view normalised);
bool matchesBirth(std::string_view body);
bool matchesAreaCode(std::string_view body);
bool matchesEndNum(std::string_view normalised);
bool isNumeric(std::string_view text);
// "yyyy-MM-dd" (or "/" or a blank as separator) naming a day that exists.
bool isDate(std::string_view text);
// The 17 body characters, and after a passed check the check character too.
const std::string& normalisedIDCardBody();
// The province name of a two-digit code, or nothing.
std::optional<std::string> provinceNameForIDCardCode(std::string_view code);

// Length in Chinese-character units: other characters count 1, ASCII and
// blanks one half each (rounded up); 0 for a text of blanks only.
int calculateCountWord(std::string_view text);
// Other characters count 2, ASCII and blanks 1.
int calculateUnicharCount(std::string_view text);
