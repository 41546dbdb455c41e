/*
 * Reads a merchant's detail page record, including its nested photos and comment, and unpacks the
 * opening hours on demand. The hours stay in their raw text form in the record.
 */
#include "HttpKit/Local/BusinessdetailInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<BusinessdetailInfo> BusinessdetailInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<BusinessdetailInfo>();
    local::FieldReader in(dict);
    // Distance is read as a whole number here, while BusinessListInfo reads it as a decimal.
    in.integer("Distance", r->Distance);
    in.integer("IsAllDay", r->IsAllDay);
    in.integer("CommentCount", r->CommentCount);
    in.integer("IsBankEnable", r->IsBankEnable);
    in.integer("first_area_id", r->first_area_id);
    in.integer("second_area_id", r->second_area_id);
    in.integer("third_area_id", r->third_area_id);
    in.integer("fourth_area_id", r->fourth_area_id);
    in.decimal("AverageStars", r->AverageStars);
    in.decimal("Latitude", r->Latitude);
    in.decimal("Longitude", r->Longitude);
    in.text("OpeningHours", r->OpeningHours);
    in.records<photoInfo>("Photos", r->Photos);
    in.rawList("Aptitudes", r->Aptitudes);
    in.text("Address", r->Address);
    in.text("Logo", r->Logo);
    in.text("MDescription", r->MDescription);
    in.text("MerchantsName", r->MerchantsName);
    in.text("MerId", r->MerId);
    in.text("Mobile", r->Mobile);
    in.text("Phone", r->Phone);
    in.text("Strategy", r->Strategy);
    in.text("Common_Strategy", r->Common_Strategy);
    in.record<CommentInfo>("Comment", r->Comment);
    return in.ok() ? r : nullptr;
}

std::vector<std::string> BusinessdetailInfo::openingRanges() const {
    std::vector<std::string> out;
    if (!OpeningHours) return out;
    // The hours are JSON inside a text, so they need a parse of their own:
    // ["09:00-12:00","14:00-22:00"] gives two ranges. Text that does not parse, or is no list,
    // gives none.
    auto parsed = fnd::json::parseNumbersAsText(*OpeningHours);
    if (!parsed || !parsed->is_array()) return out;
    // Elements that are no texts are skipped, so the result can be shorter than the list.
    for (const auto& e : *parsed)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}
