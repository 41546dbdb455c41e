/*
 * Turns reply dictionaries into goods records through one field reader per dictionary.
 */
#include "HttpKit/Local/BilliardsGoodsInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<BilliardsGoodsInfo> BilliardsGoodsInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<BilliardsGoodsInfo>();
    local::FieldReader in(dict);
    in.text("Name", r->Name);
    in.text("Gid", r->Gid);
    in.integer("TeBi", r->TeBi);
    in.integer("GoId", r->GoId);
    in.integer("Number", r->Number);
    in.money("Pay", r->Pay);
    // The reader is asked only after the last field, because one unreadable field discards the
    // whole record and not just that field.
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<BilliardsGoodsInfo>> BilliardsGoodsInfo::listFrom(const fnd::Value* array) {
    return local::mapList<BilliardsGoodsInfo>(array);
}
