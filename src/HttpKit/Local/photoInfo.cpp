/*
 * Reads each picture through one FieldReader and asks for its verdict only after the last field,
 * so a record with a refused field is never handed out.
 */
#include "HttpKit/Local/photoInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<photoInfo> photoInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<photoInfo>();
    local::FieldReader in(dict);
    in.text("PhId", r->PhId);
    in.text("Url", r->Url);
    in.text("Action", r->Action);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<photoInfo>> photoInfo::listFrom(const fnd::Value* array) {
    return local::mapList<photoInfo>(array);
}
