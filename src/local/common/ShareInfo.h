#pragma once
#include <functional>
#include <memory>
#include <string>

#include "HttpKit/Local/O2OShareInfoRequest.h"

namespace local {

// Asks for the text and link that share a merchant's saving (type "5"), replacing `request`'s earlier
// ask. `shared` hears both once they came, and only while `owner` lives; a failure is told in a toast.
void askShareInfo(std::shared_ptr<O2OShareInfoRequest>& request, const std::shared_ptr<const void>& owner,
                  const std::string& merchantId, const std::string& price,
                  std::function<void(const std::string& msg, const std::string& url)> shared);

}  // namespace local
