/*
 * Reads a flight cabin from a dictionary. fromDictionary() makes one ModelReader, and readFields()
 * passes each key with its field through it. The reader is asked for its verdict once, after the
 * last field, and a failed one gives null instead of a partly filled cabin.
 */
#include "HttpKit/Flight/KXCabins.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXCabins> KXCabins::fromDictionary(const fnd::Value& dict) {
    auto cabin = KXCabins::create();
    httpkit::ModelReader reader(dict);
    cabin->readFields(reader);
    return reader.ok() ? cabin : nullptr;
}

void KXCabins::readFields(httpkit::ModelReader& r) {
    r.text("cabinId", cabinId);
    r.text("flightId", flightId);
    r.text("cabinType", cabinType);
    // The reader is given an int64_t, so the 32-bit type goes through a wider local, which starts
    // at the current value.
    int64_t t = type;
    r.integer("type", t);
    type = static_cast<int32_t>(t);
    r.text("cabinCode", cabinCode);
    r.text("cabinName", cabinName);
    r.integer("stock", stock);
    r.text("discount", discount);
    for (auto [key, field] : std::initializer_list<std::pair<const char*, Money*>>{{"cabinTypePrice", &cabinTypePrice},
                                                                                   {"singlePrice", &singlePrice},
                                                                                   {"roundFullPrice", &roundFullPrice},
                                                                                   {"profit", &profit},
                                                                                   {"roundPrice", &roundPrice},
                                                                                   {"roundProfit", &roundProfit},
                                                                                   {"airportTax", &airportTax},
                                                                                   {"fuelTax", &fuelTax}}) {
        // Fresh for each key, so one price cannot carry over to the next; a field whose key gives
        // no money keeps the value it had.
        std::optional<Money> m;
        r.money(key, m);
        if (m) *field = *m;
    }
    r.boolean("isChild", isChild);
    r.text("extraData", extraData);
    r.integer("optionset", optionset);
    std::optional<std::string> text;
    r.text("updated", text);
    if (text) updated = fnd::doubleValue(*text);
    // Emptied so that the text of "updated" cannot end up in expire when that key gives none.
    text.reset();
    r.text("expire", text);
    if (text) expire = fnd::doubleValue(*text);
    r.integer("sourceFrom", sourceFrom);
    r.text("alertedRule", alertedRule);
    r.text("refundRule", refundRule);
    r.text("otherRule", otherRule);
    r.boolean("supportJourney", supportJourney);
    r.boolean("supportChild", supportChild);
    r.boolean("supportBaby", supportBaby);
}
