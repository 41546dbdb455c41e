/*
 * Turns reply dictionaries into billiards hall records, field by field through a reader that
 * remembers whether a read failed; the list method applies the same mapping to an array.
 */
#include "HttpKit/Local/BilliardsMerchantInfo.h"

#include "HttpKit/Local/LocalModel.h"

std::shared_ptr<BilliardsMerchantInfo> BilliardsMerchantInfo::fromDictionary(const fnd::Value& dict) {
    auto r = std::make_shared<BilliardsMerchantInfo>();
    local::FieldReader in(dict);
    in.text("Number", r->Number);
    in.text("MerchantsName", r->MerchantsName);
    in.text("Address", r->Address);
    in.text("Phone", r->Phone);
    in.text("MerNumber", r->MerNumber);
    in.text("MerLogo", r->MerLogo);
    in.text("Gid", r->Gid);
    // The area ids are plain integers, so unlike the optional texts above they have no empty state
    // of their own.
    in.integer("First_Area_Id", r->First_Area_Id);
    in.integer("Second_Area_Id", r->Second_Area_Id);
    in.integer("Third_Area_Id", r->Third_Area_Id);
    in.integer("Fourth_Area_Id", r->Fourth_Area_Id);
    return in.ok() ? r : nullptr;
}

std::vector<std::shared_ptr<BilliardsMerchantInfo>> BilliardsMerchantInfo::listFrom(const fnd::Value* array) {
    return local::mapList<BilliardsMerchantInfo>(array);
}
