/*
 * Maps a sight's ticket list to a record: the sight's own fields, and its ticket kinds as
 * TravelSightInfo records.
 */
#include "HttpKit/Local/TravelTicketsListModel.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<TravelTicketsListModel> TravelTicketsListModel::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<TravelTicketsListModel>();
    local::FieldReader in(dict);
    in.text("merId", r->merId);
    in.text("merchantLogo", r->merchantLogo);
    in.text("serverDate", r->serverDate);
    in.text("touristName", r->touristName);
    // Goes through the same reader as the texts, so it must run before ok() is asked.
    in.records<TravelSightInfo>("tickets", r->tickets);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<TravelTicketsListModel>> TravelTicketsListModel::listFrom(const fnd::Value* array) {
    return local::mapList<TravelTicketsListModel>(array);
}
