/*
 * Keeps one process-wide list in call order; entries() returns a live reference, so later record()
 * and clear() calls show through it.
 */
#include "platform/services/ServiceLog.h"

namespace sdk {

namespace {
std::vector<std::string>& log() {
    static std::vector<std::string> entries;
    return entries;
}
}  // namespace

void ServiceLog::record(std::string entry) { log().push_back(std::move(entry)); }
const std::vector<std::string>& ServiceLog::entries() { return log(); }
void ServiceLog::clear() { log().clear(); }

}  // namespace sdk
