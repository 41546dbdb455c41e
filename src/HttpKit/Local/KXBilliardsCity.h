#pragma once
#include <optional>
#include <string>

// A pay-way row of the table order payment, made by the screen itself.
struct KXBilliardsCity {
    std::optional<std::string> orderNum;       // the row's text
    std::optional<std::string> tabNum;         // the name of the row's choice mark picture
    std::optional<std::string> orderNumLabel;  // left-hand title of a two-column cell
};
