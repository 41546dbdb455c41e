/*
 * Converts an order summary to a dictionary and back. Both directions loop over one table of keys
 * and member pointers, so they cannot drift apart in their key names.
 */
#include "HttpKit/Insurance/KXCIOrderSummary.h"

#include "HttpKit/HttpKitSupport.h"

namespace {
using SummaryField = std::optional<std::string> KXCIOrderSummary::*;
// A new optional text needs just a row here to be both written and read; members of another type
// do not fit SummaryField.
const std::pair<const char*, SummaryField> kSummaryFields[] = {
    {"plateNumber", &KXCIOrderSummary::plateNumber}, {"orderNumber", &KXCIOrderSummary::orderNumber},
    {"productType", &KXCIOrderSummary::productType}, {"orderAmount", &KXCIOrderSummary::orderAmount},
    {"currency", &KXCIOrderSummary::currency},
};
}  // namespace

fnd::Value KXCIOrderSummary::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    for (const auto& [key, member] : kSummaryFields) putIfSet(d, key, this->*member);
    return d;
}

std::shared_ptr<KXCIOrderSummary> KXCIOrderSummary::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto summary = create();
    for (const auto& [key, member] : kSummaryFields) (*summary).*member = httpkit::textAt(dict, key);
    return summary;
}
