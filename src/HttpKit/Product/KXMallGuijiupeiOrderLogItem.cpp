/*
 * Maps one JSON entry to a log item with three texts, giving a null pointer when the reader
 * reports a failure.
 */
#include "HttpKit/Product/KXMallGuijiupeiOrderLogItem.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXMallGuijiupeiOrderLogItem> KXMallGuijiupeiOrderLogItem::fromDictionary(const fnd::Value& dict) {
    auto item = KXMallGuijiupeiOrderLogItem::create();
    httpkit::ModelReader r(dict);
    r.text("operationName", item->operationName);
    r.text("content", item->content);
    r.text("createTime", item->createTime);
    return r.ok() ? item : nullptr;
}
