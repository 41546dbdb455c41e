/*
 * Asks for the vehicle inputs and prepares the reply for the form. The first category's inputs all
 * go to carInfoAllList, and a chosen part of them, in a fixed order, to carInfoShowList. Both
 * lists hold the same records, so the changes made here to the model name input show in each.
 */
#include "HttpKit/Insurance/KXCIGetCarFillInfoListReq.h"

#include "HttpKit/HttpKitSupport.h"

void KXCIGetCarFillInfoListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* d = fnd::child(dict, "data");
    if (!d || !d->is_object()) return;
    sessionId = httpkit::textAt(*d, "sessionId");
    if (const fnd::Value* map = fnd::child(*d, "packageTypeMap"); map && map->is_object()) packageTypeMap = *map;

    // An additional list, even an empty one, is the one read.
    const fnd::Value* categories = fnd::child(*d, "additionalInputCategoryList");
    // The plain list is read only when the additional one is missing or no array.
    if (!categories || !categories->is_array()) {
        categories = fnd::child(*d, "inputCategoryList");
        if (categories && !categories->is_array()) categories = nullptr;
    }
    if (!categories || categories->empty()) return;
    const fnd::Value& first = (*categories)[0];
    if (!first.is_object()) return;
    infoKey = httpkit::textAt(first, "inputCategoryValue");
    carInfoAllList = KXCICarInfoFillType::listFromArray(fnd::child(first, "inputList"));

    // Settled before the loop below, since the model name comes ahead of vehicleId in the shown
    // order yet its handling depends on that value. The first vehicleId input decides.
    bool modelCode = false;
    for (const auto& input : carInfoAllList)
        if (input->hasName("vehicleId")) {
            modelCode = fnd::hasLength(input->value);
            break;
        }
    static const char* const kShownOrder[] = {
        "vehicleFrameNo",    "vehicleModelName",   "engineNo",       "seats",
        "firstRegisterDate", "vehicleId",          "specialCarFlag", "specialCarDate",
        "vehicleInvoiceNo",  "vehicleInvoiceDate", "isOcr"};
    // The outer loop runs over the names, so the form's order follows this table and not the
    // server's; an input whose name is not in it is never shown.
    for (const char* shown : kShownOrder)
        for (const auto& input : carInfoAllList) {
            if (!input->hasName(shown)) continue;
            if (input->hasName("vehicleModelName")) {
                input->inputType = "100";
                // Without a model code the name is only a search text: a value "ABC" moves to
                // vichelSearchKey and the input is left empty. With a code the name stays in
                // place.
                if (!modelCode) {
                    vichelSearchKey = input->value;
                    input->value.reset();
                }
            }
            // Inputs of kind 30 and the special car date stay out of the form but remain in
            // carInfoAllList.
            if (input->kind() != 30 && !input->hasName("specialCarDate")) carInfoShowList.push_back(input);
        }
}

KXCIGetCarFillInfoListReq::KXCIGetCarFillInfoListReq() {
    httpkit::postToGateway(*this, "insurance/car/getCarInfoInputList.action");
}

std::shared_ptr<RWBaseResponse> KXCIGetCarFillInfoListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCIGetCarFillInfoListResp>(dict);
}
