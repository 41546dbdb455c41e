/*
 * Moves vehicle data between form inputs, server dictionaries and the car record through tables
 * that pair a key with a member pointer. Writing and reading share the table of fields(), so a
 * field added there takes part in both, while the form inputs have a table of their own because
 * some of their names differ.
 */
#include "HttpKit/Insurance/KXCICarInfo.h"

#include <cstring>

#include "HttpKit/HttpKitSupport.h"

const std::vector<KXCICarInfo::Field>& KXCICarInfo::fields() {
    using C = KXCICarInfo;
    static const std::vector<Field> all = {
        {"vehicleModelName", &C::vehicleModelName},
        {"vehicleId", &C::vehicleId},
        {"engineNo", &C::engineNo},
        {"seats", &C::seats},
        {"firstRegisterDate", &C::firstRegisterDate},
        {"specialCarFlag", &C::specialCarFlag},
        {"specialCarDate", &C::specialCarDate},
        {"owner", &C::owner},
        {"ownerId", &C::ownerId},
        {"vehicleFrameNo", &C::vehicleFrameNo},
        {"cityId", &C::cityId},
        {"licenseNo", &C::licenseNo},
        {"noLicenseFlag", &C::noLicenseFlag},
        {"vehicleInvoiceNo", &C::vehicleInvoiceNo},
        {"vehicleInvoiceDate", &C::vehicleInvoiceDate},
    };
    return all;
}

std::shared_ptr<KXCICarInfo> KXCICarInfo::carInfoWithInputFillTypes(const KXCIFillTypeList& inputs) {
    using C = KXCICarInfo;
    // The inputs "ownerName" and "ownerIdNo" fill owner and ownerId, which fields() writes as
    // "owner" and "ownerId". Fields without a row here, such as specialCarDate, stay unset.
    static const std::vector<Field> byInput = {
        {"vehicleFrameNo", &C::vehicleFrameNo},
        {"vehicleModelName", &C::vehicleModelName},
        {"vehicleId", &C::vehicleId},
        {"engineNo", &C::engineNo},
        {"seats", &C::seats},
        {"firstRegisterDate", &C::firstRegisterDate},
        {"specialCarFlag", &C::specialCarFlag},
        {"ownerName", &C::owner},
        {"ownerIdNo", &C::ownerId},
    };
    auto car = create();
    for (const auto& input : inputs) {
        if (!input || !input->name) continue;
        // The value is assigned even when it is unset, so a later input without a value clears
        // what an earlier one of the same name gave.
        for (const auto& f : byInput)
            if (*input->name == f.key) (*car).*(f.member) = input->value;
    }
    return car;
}

fnd::Value KXCICarInfo::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    for (const auto& f : fields()) putIfSet(d, f.key, this->*(f.member));
    return d;
}

std::shared_ptr<KXCICarInfo> KXCICarInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto car = create();
    httpkit::ModelReader r(dict);
    for (const auto& f : fields()) r.text(f.key, (*car).*(f.member));
    // One key of the wrong kind, such as a list under "seats", discards the whole car, so no
    // half-read record gets out.
    if (!r.ok()) return nullptr;
    return car;
}
