#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One category of an activity, read by hand; its children are filled by the reply that owns it.
class KXActivityCategory : public fnd::Object {
    FND_CREATE(KXActivityCategory)
public:
    std::optional<std::string> m_id, category_name, img;  // "id", "category_name", "img": texts only
    std::vector<std::shared_ptr<KXActivityCategory>> child;

    static std::shared_ptr<KXActivityCategory> initWithData(const fnd::Value& dict);
};
