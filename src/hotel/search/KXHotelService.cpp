/*
 * Fills one hotel facility record from a JSON-like value: each missing text becomes an empty
 * string, while a value that is no object leaves the record untouched.
 */
#include "hotel/search/KXHotelService.h"

#include "HttpKit/HttpKitSupport.h"

void KXHotelService::initWithDataInfo(const fnd::Value& info) {
    if (!info.is_object()) return;
    HotelID = httpkit::textAt(info, "HotelID").value_or("");
    Facility = httpkit::textAt(info, "Facility").value_or("");
    FType = httpkit::textAt(info, "FType").value_or("");
    FTypeName = httpkit::textAt(info, "FTypeName").value_or("");
    FacilityName = httpkit::textAt(info, "FacilityName").value_or("");
    FacilityNameEN = httpkit::textAt(info, "FacilityNameEN").value_or("");
}
