/*
 * Maps one reply element to a bookable plan. fromDictionary lays the nested extension over a copy
 * of the element, then readFields runs the base class mapping and the hotel fields over that
 * merged dictionary. Failures gather in one reader, and a single one is enough to refuse the plan.
 */
#include "HttpKit/Hotel/KXHotelSKU.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

// "199.00" sets 199, while "from 199" keeps the current value and does not fail the record.
void readSkuDouble(httpkit::ModelReader& r, std::string_view key, double& out) {
    std::optional<std::string> text;
    r.text(key, text);
    if (!text) return;
    if (auto v = httpkit::strictDecimal(*text)) out = *v;
}

}  // namespace

// The code is kept as text and parsed at each call; an unset code means not prepaid.
bool KXHotelSKU::isPrePay() const { return productTypeCode && fnd::longLongValue(*productTypeCode) == 3; }

void KXHotelSKU::readFields(httpkit::ModelReader& r) {
    // The base fields share this reader, so a failure recorded there refuses the hotel plan too.
    KXProductSKU::readFields(r);
    r.text("commonRoomTypeId", commonRoomTypeId);
    r.text("roomTypeName", roomTypeName);
    r.text("roomRatePlanName", roomRatePlanName);
    r.text("productTypeCode", productTypeCode);
    readSkuDouble(r, "averageFee", averageFee);
    r.integer("status", status);
    r.text("midLogoUrl", midLogoUrl);
    r.text("bigLogoUrl", bigLogoUrl);
    r.text("smallLogoUrl", smallLogoUrl);
    r.text("areaSize", areaSize);
    r.text("bedType", bedType);
    r.text("floor", floor);
    r.integer("standardOccupancy", standardOccupancy);
    r.integer("wifi", wifi);
    r.integer("broadBand", broadBand);
    r.integer("numberOfBreakfast", numberOfBreakfast);
    r.text("commonRoomTypeCode", commonRoomTypeCode);
    r.text("roomTypeCode", roomTypeCode);
    r.text("code", code);
    r.integer("bedAdd", bedAdd);
    r.integer("windowNumber", windowNumber);
    r.integer("isInstantConfirmation", isInstantConfirmation);
    readSkuDouble(r, "averageOldFee", averageOldFee);
    r.text("startDate", startDate);
    r.text("endDate", endDate);
    r.text("createdTime", createdTime);
    r.text("updatedTime", updatedTime);
    r.text("paymentTypeCode", paymentTypeCode);
    r.integer("minAmount", minAmount);
    r.integer("minDays", minDays);
    r.integer("maxDays", maxDays);
    r.text("guaranteeTypeCode", guaranteeTypeCode);
    r.integer("guaranteeFee", guaranteeFee);
    r.integer("isGuaranteeFeeCancel", isGuaranteeFeeCancel);
    r.integer("isSupportInvoice", isSupportInvoice);
}

std::shared_ptr<KXHotelSKU> KXHotelSKU::fromDictionary(const fnd::Value& element) {
    if (!element.is_object()) return nullptr;
    // The extension's entries win; the extension key itself stays in the copy.
    fnd::Value merged = element;
    // With {"status":0,"expandedResponse":{"status":1}} the reader sees a status of 1. An
    // extension that is missing or no object changes nothing.
    if (auto ex = element.find("expandedResponse"); ex != element.end() && ex->is_object())
        for (auto it = ex->begin(); it != ex->end(); ++it) merged[it.key()] = it.value();
    auto sku = KXHotelSKU::create();
    httpkit::ModelReader reader(merged);
    sku->readFields(reader);
    return reader.ok() ? sku : nullptr;
}
