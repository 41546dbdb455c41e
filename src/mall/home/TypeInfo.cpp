/*
 * Copies the texts of a dictionary into the matching optional fields by walking a table of key
 * names and member pointers.
 */
#include "mall/home/TypeInfo.h"

#include "HttpKit/HttpKitSupport.h"

void TypeInfo::initWithDataInfo(const fnd::Value& info) {
    struct Key {
        const char* name;
        std::optional<std::string> TypeInfo::*member;
    };
    // A new field needs a row here to be filled. The key and the member name differ only for
    // goods_id, which goes to goodsID.
    static const Key keys[] = {
        {"keyword", &TypeInfo::keyword},
        {"cate_id", &TypeInfo::cate_id},
        {"store_id", &TypeInfo::store_id},
        {"layer", &TypeInfo::layer},
        {"brand", &TypeInfo::brand},
        {"region_id", &TypeInfo::region_id},
        {"price", &TypeInfo::price},
        {"points", &TypeInfo::points},
        {"props", &TypeInfo::props},
        {"goods_id", &TypeInfo::goodsID},
        {"url", &TypeInfo::url},
        {"title", &TypeInfo::title},
        {"ProductID", &TypeInfo::ProductID},
        {"CategoryID", &TypeInfo::CategoryID},
        {"activity_id", &TypeInfo::activity_id},
        {"activity_cate_id", &TypeInfo::activity_cate_id},
    };
    for (const auto& k : keys) this->*(k.member) = httpkit::textAt(info, k.name);
}
