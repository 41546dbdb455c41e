/*
 * Builds the areas path for a city; "A&B" ends as "City=A%26B".
 */
#include "HttpKit/Local/CategoryRequest.h"

#include "platform/foundation/Url.h"

std::string CategoryRequest::areasPath(const std::string& city) {
    return "/Merchants/GetAreasByCity?City=" + fnd::url::escapeComponent(city);
}
