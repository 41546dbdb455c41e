/*
 * Rebuilds the region list from the reply's data array after the base parse; a reply without an
 * array leaves the list empty.
 */
#include "HttpKit/User/KXGetMslselectionResponse.h"

#include "HttpKit/HttpKitSupport.h"

void KXGetMslselectionResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    selectionArray.clear();
    const fnd::Value* data = httpkit::dataArray(dict);
    if (!data || !data->is_array()) return;
    for (const auto& item : *data) selectionArray.push_back(KXMslselectionInfo::initWithDictionary(item));
}
