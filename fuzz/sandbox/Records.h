#pragma once
#include <cstddef>
#include <string_view>

namespace fuzzrecords {

// The input's records, split by 0x1E, each "name=value" (the value may hold more "="); a record
// without "=" is passed over.
template <class Each>
void forEachRecord(std::string_view rest, Each&& each) {
    for (std::size_t at = 0; at <= rest.size();) {
        std::size_t end = rest.find('\x1e', at);
        if (end == std::string_view::npos) end = rest.size();
        const std::string_view record = rest.substr(at, end - at);
        at = end + 1;
        const std::size_t eq = record.find('=');
        if (eq != std::string_view::npos) each(record.substr(0, eq), record.substr(eq + 1));
    }
}

}  // namespace fuzzrecords
