#pragma once
#include <string>
#include <vector>

namespace sdk {

// The calls the recording stand-ins received, in order ("map.start key=..."),
// so tests and the simulator can see what the app asked of outside services.
class ServiceLog {
public:
    static void record(std::string entry);
    static const std::vector<std::string>& entries();
    static void clear();
};

}  // namespace sdk
