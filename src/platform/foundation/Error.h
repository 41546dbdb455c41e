#pragma once
#include <cstdint>
#include <string>

namespace fnd {

// An error as screens see it: the domain is the human-readable text, the code
// the server status or the transport's own failure code.
struct Error {
    std::string domain;
    int64_t code = 0;

    bool operator==(const Error&) const = default;
};

}  // namespace fnd
