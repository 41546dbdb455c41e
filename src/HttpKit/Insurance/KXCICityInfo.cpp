/*
 * Reads and writes one region record, with cId travelling as "id". The "children" member is held
 * as a text, so a list or dictionary there makes fromDictionary give nothing, while a missing or
 * null one just stays unset.
 */
#include "HttpKit/Insurance/KXCICityInfo.h"

#include "HttpKit/HttpKitSupport.h"

fnd::Value KXCICityInfo::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "id", cId);
    putIfSet(d, "regionName", regionName);
    putIfSet(d, "regionEnName", regionEnName);
    putIfSet(d, "parentId", parentId);
    putIfSet(d, "children", children);
    return d;
}

std::shared_ptr<KXCICityInfo> KXCICityInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto c = create();
    httpkit::ModelReader r(dict);
    r.text("id", c->cId);
    r.text("regionName", c->regionName);
    r.text("regionEnName", c->regionEnName);
    r.text("parentId", c->parentId);
    r.text("children", c->children);
    if (!r.ok()) return nullptr;
    return c;
}
