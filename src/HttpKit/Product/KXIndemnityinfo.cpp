/*
 * Maps a claim's detail, with its picture addresses and audit log, to one record, or to null when
 * the reader reports a failed mapping.
 */
#include "HttpKit/Product/KXIndemnityinfo.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXIndemnityinfo> KXIndemnityinfo::fromDictionary(const fnd::Value& dict) {
    auto info = KXIndemnityinfo::create();
    httpkit::ModelReader r(dict);
    r.text("indId", info->indId);
    r.text("compareUrl", info->compareURL);
    r.text("description", info->desc);
    r.list("imageUrlList", [&info](const fnd::Value& e) {
        if (!e.is_string()) return false;
        info->imgs.push_back(e.get<std::string>());
        return true;
    });
    // An entry that does not map is reported by false and not stored, so progressList holds no
    // null pointers.
    r.list("orderLogPOList", [&info](const fnd::Value& e) {
        auto item = KXMallGuijiupeiOrderLogItem::fromDictionary(e);
        if (item) info->progressList.push_back(item);
        return item != nullptr;
    });
    return r.ok() ? info : nullptr;
}
