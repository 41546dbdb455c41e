/*
 * Asks the map service for places near a point and turns its JSON reply into a MapNearbyResult.
 * poiSearchNearBy fills a NearbyRequest and keeps it in request_, which also marks the search as
 * running. The completion clears request_, reads the places and reports once to the delegate, if
 * there still is one.
 */
#include "mapscreen/MapNearbySearch.h"

#include <cstdio>
#include <cstdlib>

#include "core/Constants.h"

namespace {

// Rounds to six decimals, so 121.4737 becomes "121.473700".
std::string sixPlaces(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

// The map service is not the club's: it gets the search fields alone, without the envelope, the
// member's token and id, the installation key or any signature.
class NearbyRequest : public RWBaseRequest {
public:
    FND_CREATE(NearbyRequest)
    NearbyRequest() { interfaceType = 0; }
    std::string query, location;
    int radius = 500, pageNum = 0, pageSize = 50;
    // Builds the fields afresh on each call, with the numbers written as text. The returned
    // pointer leads into jsonDictionary and belongs to the request.
    fnd::Value* getJsonDictionary() override {
        jsonDictionary = fnd::Value::object();
        fnd::Value& fields = *jsonDictionary;
        fields["query"] = query;
        fields["location"] = location;
        fields["radius"] = std::to_string(radius);
        fields["page_num"] = std::to_string(pageNum);
        fields["page_size"] = std::to_string(pageSize);
        return &*jsonDictionary;
    }
};

// A decimal text or number of a reply, else nothing.
std::optional<double> coordinateAt(const fnd::Value& dict, const char* key) {
    auto it = dict.find(key);
    if (it == dict.end()) return std::nullopt;
    if (it->is_number()) return it->get<double>();
    if (!it->is_string()) return std::nullopt;
    const std::string t = it->get<std::string>();
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The whole text must be a number: "31.2x" stops at the x and gives nothing. The empty text
    // needs its own test, since strtod ends at its terminator just as it does after a valid
    // number.
    if (t.empty() || *end) return std::nullopt;
    return v;
}

}  // namespace

MapNearbySearch::~MapNearbySearch() { cancel(); }

bool MapNearbySearch::poiSearchNearBy(const std::string& keyword, const ui::MapCoordinate& center, int radiusMetres,
                                      int pageIndex, int pageCapacity) {
    // One request at a time; the running one is left untouched and the caller gets false.
    if (request_) return false;
    auto request = NearbyRequest::create();
    request->interfaceURL = kMapServiceBase() + "/place/search";
    request->httpMethod = "POST";
    request->query = keyword;
    request->location = sixPlaces(center.latitude) + "," + sixPlaces(center.longitude);
    request->radius = radiusMetres;
    request->pageNum = pageIndex;
    request->pageSize = pageCapacity;
    // Kept before sending, so that a completion running at once would already find it here to
    // clear.
    request_ = request;
    std::weak_ptr<MapNearbySearch> weak = self<MapNearbySearch>();
    request->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>& error) {
        // Holds the search for the length of the callback, since the delegate may drop its own
        // last reference while handling the result.
        auto self = weak.lock();
        if (!self) return;
        // Cleared before the delegate is told, so it can start the next search from within its
        // callback.
        self->request_.reset();
        auto d = self->delegate.lock();
        if (!d) return;
        MapNearbyResult result;
        if (error || !r.response) {
            // Error code 100000 counts as refused. Any other error, or a missing response without
            // an error, counts as no answer.
            d->onGetPoiResult(*self, result, error && error->code == 100000 ? kRefused : kNoAnswer);
            return;
        }
        const fnd::Value& reply = r.response->jsonDic;
        auto list = reply.find("results");
        if (list == reply.end() || !list->is_array()) {
            d->onGetPoiResult(*self, result, kRefused);
            return;
        }
        for (const auto& item : *list) {
            // An entry without a usable position is skipped and the rest are kept. A missing name
            // or address merely becomes empty text.
            if (!item.is_object()) continue;
            auto loc = item.find("location");
            if (loc == item.end() || !loc->is_object()) continue;
            auto lat = coordinateAt(*loc, "lat"), lng = coordinateAt(*loc, "lng");
            if (!lat || !lng) continue;
            MapPlaceInfo place;
            place.name = item.value("name", std::string());
            place.address = item.value("address", std::string());
            place.pt = {*lat, *lng};
            result.poiInfoList.push_back(place);
        }
        // A list with no usable entry still counts as found, with an empty result.
        d->onGetPoiResult(*self, result, kFound);
    });
    return true;
}

void MapNearbySearch::cancel() {
    if (request_) request_->cancel();
    request_.reset();
}
