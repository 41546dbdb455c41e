#pragma once
#include <string>

#include "HttpKit/Local/OrderCentreFormRequest.h"

// The merchant categories, or the areas of a city; it sends no fields.
class CategoryRequest : public MerchantQueryRequest {
public:
    FND_CREATE(CategoryRequest)
    std::string cityName;  // set for the categories, not sent

    static constexpr const char* kCategoriesPath = "/Merchants/GetCategorys";
    // The areas' path with the city inside it, escaped on its own so that "&", "#" or "=" in a
    // city name stays part of the name.
    static std::string areasPath(const std::string& city);
};
