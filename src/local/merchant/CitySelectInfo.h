#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One city of the city list reply; the choice shows and returns its Name.
struct CitySelectInfo {
    int64_t OrzId = 0;
    int64_t ParentId = 0;
    int64_t Level = 0;
    int64_t Sort = 0;
    std::optional<std::string> Name;
    fnd::Value SubAdress = fnd::Value::array();  // the city's areas, carried as read

    static std::shared_ptr<CitySelectInfo> fromDictionary(const fnd::Value& dict);
    static std::vector<std::shared_ptr<CitySelectInfo>> listFrom(const fnd::Value* array);
};
