/*
 * Fills the older product record from its snake_case dictionary and finds the price entry for the
 * current SKU choice. initWithDataInfo() rebuilds the entries and the choice, and priceInfo() then
 * matches one against the other by spec id.
 */
#include "HttpKit/Product/KXMallGoodDetailInfo.h"

#include "HttpKit/Product/OlderDetailReading.h"

void KXMallGoodDetailInfo::initWithDataInfo(const fnd::Value& info) {
    using namespace olderdetail;
    goods_id = text(info, "goods_id");
    goods_name = text(info, "goods_name");
    ret_url = text(info, "ret_url");
    desc = text(info, "description");
    default_spec = text(info, "default_spec");
    marketing_price = decimal(info, "marketing_price");
    price = decimal(info, "price");
    points = integer(info, "points");
    comments = text(info, "comments");
    evaluation_count = integer(info, "evaluation_count");
    evaluation = decimal(info, "evaluation");
    store_tel = text(info, "store_tel");
    store_id = text(info, "store_id");
    store_name = text(info, "store_name");
    views = integer(info, "views");
    isPraise = boolean(info, "applaud");
    isFavorite = boolean(info, "favorited");
    // Lists are emptied and the choice recreated, so reading a second dictionary does not add to
    // the entries of the first.
    specs.clear();
    images.clear();
    goodSpecInfos = KXMallGoodSpec::create();
    if (!info.is_object()) {
        goodSpecInfos->initWithDataInfo(fnd::Value::object());
    } else {
        if (auto list = info.find("_specs"); list != info.end() && list->is_array())
            for (const auto& entry : *list) {
                auto spec = KXProductPriceSpec::create();
                spec->initWithDataInfo(entry);
                specs.push_back(spec);
            }
        auto choice = info.find("spec_data");
        // A missing "spec_data", or one that is not a dictionary, is read as an empty one, so the
        // choice object is initialised either way.
        goodSpecInfos->initWithDataInfo(choice != info.end() && choice->is_object() ? *choice : fnd::Value::object());
        if (auto list = info.find("_images"); list != info.end() && list->is_array() && !list->empty())
            for (const auto& entry : *list) {
                auto image = KXProductImageInfo::create();
                image->initWithDataInfo(entry);
                images.push_back(image);
            }
    }
    // A choice below 1 counts as none: unset or "0" is replaced by default_spec, while "12" stays.
    // This has to follow both branches, which set up goodSpecInfos.
    if (fnd::longLongValue(goodSpecInfos->currSelectSpecId.value_or("")) < 1)
        goodSpecInfos->currSelectSpecId = default_spec;
}

std::shared_ptr<KXProductPriceSpec> KXMallGoodDetailInfo::priceInfo() const {
    const std::string current = goodSpecInfos ? goodSpecInfos->currSelectSpecId.value_or("") : "";
    // With no positive choice the first entry stands in, or null when there are no entries.
    if (fnd::longLongValue(current) <= 0) return specs.empty() ? nullptr : specs.front();
    // Ids are compared as text. A positive choice that matches nothing gives null, not the first
    // entry: "7" against "3" and "5" returns null.
    for (const auto& spec : specs)
        if (spec->spec_id.value_or("") == current) return spec;
    return nullptr;
}
