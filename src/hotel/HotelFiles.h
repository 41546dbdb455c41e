#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

class RWBaseRequest;

// The hotel's data files: JSON text in the app's Documents folder or among its resources
// (assets/hotel).
namespace hotelfiles {

std::optional<fnd::Value> readDocument(const std::string& name);
std::optional<fnd::Value> readResource(const std::string& name);
// Written atomically (a new file renamed over the old); false when it failed.
bool writeDocument(const std::string& name, const fnd::Value& value);
// The "result" array of a district or commercial-area file (empty when it has none).
std::vector<fnd::Value> resultList(const fnd::Value& file);

// Keeps a sent request that no screen owns alive until its exchange ends (reply, failure, a
// centrally handled reply or cancellation); the transport holds requests only weakly.
void keepUntilEnded(const std::shared_ptr<RWBaseRequest>& request);

}  // namespace hotelfiles
