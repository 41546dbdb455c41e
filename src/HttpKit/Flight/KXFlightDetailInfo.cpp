/*
 * Maps a flight's detail reply to a record with its cabins. The "data" object is flattened first,
 * then read in separate passes: base fields, flight fields, the date, and the SKU list. A bad
 * field in the detail costs only that field, while a bad field in a SKU drops that SKU.
 */
#include "HttpKit/Flight/KXFlightDetailInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/DVDateFormatrer.h"
#include "platform/foundation/Date.h"

void KXFlightSKU::readFields(httpkit::ModelReader& r) {
    KXProductSKU::readFields(r);
    // A cabin that does not map reports false to the reader, and the caller then judges the SKU by
    // the reader's ok().
    r.object("expandedResponse", [this](const fnd::Value& v) {
        expandedResponse = KXCabins::fromDictionary(v);
        return expandedResponse != nullptr;
    });
}

// Reads only the flight's own fields and does not call the base version; initWithDictionary runs
// that separately with its own reader. Calling this alone leaves the base fields unread.
void KXFlightDetailInfo::readFields(httpkit::ModelReader& r) {
    for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<std::string>*>>{
             {"startCityCode", &startCityCode},
             {"endCityCode", &endCityCode},
             {"startCityName", &startCityName},
             {"endCityName", &endCityName},
             {"startAirportName", &startAirportName},
             {"endAirportName", &endAirportName},
             {"startAirportTerminal", &startAirportTerminal},
             {"endAirportTerminal", &endAirportTerminal},
             {"airlineCode", &airlineCode},
             {"airlineName", &airlineName},
             {"flightNo", &flightNo},
             {"startDatetime", &startDatetime},
             {"endDatetime", &endDatetime},
             {"planeType", &planeType},
             {"carrierCompanyName", &carrierCompanyName},
             {"createdTime", &createdTime},
             {"updatedTime", &updatedTime},
             {"airlineDesc", &airlineDesc}})
        r.text(key, *field);
    r.integer("during", during);
    r.integer("isMeal", isMeal);
    r.integer("stopTimes", stopTimes);
    r.object("cheapCabins", [this](const fnd::Value& v) {
        cheapCabins = KXCabins::fromDictionary(v);
        return cheapCabins != nullptr;
    });
}

// Never returns null; a value that is no dictionary gives an empty detail.
std::shared_ptr<KXFlightDetailInfo> KXFlightDetailInfo::initWithDictionary(const fnd::Value& data) {
    auto detail = KXFlightDetailInfo::create();
    if (!data.is_object()) return detail;
    fnd::Value merged = httpkit::liftExpandedResponse(data);
    merged.erase("productSKUArray");  // read from "data" itself below
    // The date needs converting to a day, so it is kept from both readers and handled below.
    merged.erase("flightDate");
    {
        // The base fields and the flight's own, each on its own: a field of a wrong kind leaves
        // only that field empty.
        httpkit::ModelReader base(merged);
        // The qualified name calls the base version itself; a plain call would go to the override
        // and read the flight fields twice.
        detail->KXProductDetailSummary::readFields(base);
        httpkit::ModelReader own(merged);
        detail->readFields(own);
    }
    // The object is lifted again because the date was erased from the merged one.
    fnd::Value lifted = httpkit::liftExpandedResponse(data);
    if (auto it = lifted.find("flightDate"); it != lifted.end() && !it->is_null()) {
        // The date may come as a number or a text: 86400 and "86400" take the same path and give
        // the same day.
        std::string text = it->is_string() ? it->get<std::string>() : it->is_number() ? it->dump() : std::string();
        detail->flightDate = DVDateFormatrer::stringFromDateFormat(fnd::Date(fnd::doubleValue(text)), "yyyy-MM-dd");
    }
    detail->productSKUArray.clear();
    // The list comes from "data" as sent, so one that sits only inside "expandedResponse" is not
    // used.
    if (auto it = data.find("productSKUArray"); it != data.end() && it->is_array()) {
        for (const auto& e : *it) {
            if (!e.is_object()) continue;
            auto sku = KXFlightSKU::create();
            httpkit::ModelReader reader(e);
            sku->readFields(reader);
            if (reader.ok()) detail->productSKUArray.push_back(sku);
        }
    }
    return detail;
}
