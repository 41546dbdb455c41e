/*
 * Builds the POST that opens an after-sale case or changes an existing one. The mode picks the
 * path, then getJsonDictionary takes the envelope from the base class and lays the contact fields,
 * the single detail line and the photos in it. The operation type, the detail line and the photos
 * are erased when there is nothing to send for them, so a value already in the envelope does not
 * go out in their place.
 */
#include "HttpKit/AfterSale/KXApplyAfterSaleServiceReq.h"

#include "HttpKit/HttpKitSupport.h"

KXApplyAfterSaleServiceReq::KXApplyAfterSaleServiceReq() {
    httpMethod = "POST";
    businessType = "01";
    setIsUpdate(false);
}

// isUpdate is a public field and can change without this setter, so getJsonDictionary works the
// address out again at each build.
void KXApplyAfterSaleServiceReq::setIsUpdate(bool update) {
    isUpdate = update;
    interfaceURL =
        httpkit::gatewayURL(update ? "afterSeller/updateReturnFlow.action" : "afterSeller/applyReturnFlow.action");
}

fnd::Value* KXApplyAfterSaleServiceReq::getJsonDictionary() {
    // The path follows the mode of this send.
    interfaceURL =
        httpkit::gatewayURL(isUpdate ? "afterSeller/updateReturnFlow.action" : "afterSeller/applyReturnFlow.action");
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env || !env->is_object()) return env;
    fnd::Value& e = *env;
    putIfLength(e, "contactName", contactName);
    putIfLength(e, "contactMobile", contactMobile);
    putIfLength(e, "orderCode", orderCode);
    if (operationType != 0)
        e["operationType"] = std::to_string(operationType);
    else
        e.erase("operationType");
    putIfSet(e, "contactProvinceCode", contactProvinceCode);
    putIfSet(e, "contactCityCode", contactCityCode);
    putIfSet(e, "contactRegionCode", contactRegionCode);
    putIfSet(e, "contactPostCode", contactPostCode);
    putIfSet(e, "contactAddress", contactAddress);
    putIfSet(e, "returnFlowCode", returnFlowCode);
    // All three are needed or the detail is left out whole: an orderItemId with quantity 2 but an
    // empty remark sends no line.
    if (fnd::hasLength(orderItemId) && quantity != 0 && fnd::hasLength(remark)) {
        fnd::Value line = fnd::Value::object();
        line["orderItemId"] = *orderItemId;
        line["quantity"] = std::to_string(quantity);
        line["remark"] = *remark;
        if (fnd::hasLength(returnFlowDetailId)) line["returnFlowDetailId"] = *returnFlowDetailId;
        // The one-element array is written to text, so the envelope holds a string here and not a
        // nested list.
        e["mallReturnFlowDetailPOList"] = fnd::json::write(fnd::Value::array({line}));
    } else {
        e.erase("mallReturnFlowDetailPOList");
    }
    putIfSet(e, "delProofId", delProofId);
    e.erase("uploadfile");
    if (!thumbPicArray.empty()) {
        fnd::Value files = fnd::Value::array();
        for (const auto& picture : thumbPicArray) {
            auto jpeg = picture.encodeJPEG(0.5);
            // A picture that does not encode is dropped without an error: of three with one
            // failing, two parts are sent.
            if (!jpeg) continue;
            files.push_back(
                fnd::Value{{"uploadfile", fnd::Value::binary(std::vector<uint8_t>(jpeg->begin(), jpeg->end()))}});
        }
        if (!files.empty()) e["uploadfile"] = std::move(files);
    }
    return env;
}

std::shared_ptr<RWBaseResponse> KXApplyAfterSaleServiceReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXAfterSaleServiceResponse>(dict);
}
