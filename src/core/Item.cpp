/*
 * Fills a map annotation from a dictionary, keeping the coordinates as text, neither parsed nor
 * checked for range.
 */
#include "core/Item.h"

std::shared_ptr<Item> Item::initWithDictionary(const fnd::Value& dict) {
    auto item = Item::create();
    item->latitude = fnd::stringValue(dict, "latitude");
    item->longitude = fnd::stringValue(dict, "longitude");
    item->title = fnd::stringValue(dict, "title");
    item->subtitle = fnd::stringValue(dict, "subtitle");
    return item;
}
