// What the member's app sends for the forms several sandbox tests fill in the same way.
#pragma once

#include "SandboxTestSupport.h"

#include <string>

#include "platform/foundation/Crypto.h"

namespace sandboxtest {

// 20 coupons (or `total`) in one red packet to 李娜 (13600136000), wishing "新年快乐".
inline Fields packetToLiNaForm(const std::string& total = "20") {
    return {{"total_amount", total}, {"packet_type", "1"}, {"packet_low", "0"},       {"packet_high", "0"},
            {"packet_avg", "0"},     {"type", "1"},        {"greetings", "新年快乐"}, {"phone_num", "13600136000"}};
}

// 张伟's credit card as a flight booking or its later payment sends it, each field encrypted with the
// club's key.
inline Fields creditCardForm(const std::string& desKey) {
    auto e = [&](const char* text) { return fnd::crypto::desEncryptBase64(text, desKey).value_or(""); };
    return {{"creditCardType", "11"},
            {"creditCardNumber", e("6225880123456783")},
            {"creditCardEffectiveDate", e("202806")},
            {"creditCardSeriesCode", e("123")},
            {"creditCardHolderName", e("张伟")},
            {"creditCardHolderIDCardNumber", e("440304198503123214")}};
}

// The renewal "99.00元+200现金券" with its gift policy for 张伟.
inline Fields renewalForm() {
    return {{"orderType", "5"},
            {"policyType", "GIFT01"},
            {"isBuyPolicy", "1"},
            {"certificateCode", "01"},
            {"certificateNumber", "440304198503123214"},
            {"realName", "张伟"},
            {"sex", "1"},
            {"birthday", "1985-03-12"},
            {"mobilephone", "13800138000"}};
}

// ----- car insurance for 张伟's car 粤B12345: the form opened, the "大众热门" package quoted on the
// session the opening answers, and the order placed on that quotation.
inline Json carOpening() {
    return {{"cityId", "440304"},
            {"ownerName", "张伟"},
            {"plateNumber", "粤B12345"},
            {"ownerIdNo", "440304198503123214"},
            {"email", "zhangwei@example.com"},
            {"ownerMobilephone", "13800138000"}};
}
inline Json carQuotation(const std::string& session) {
    return {{"sessionId", session},
            {"packageType", "luxury"},
            {"vehicleInfo",
             {{"vehicleFrameNo", "LSVAU2180E2183456"},
              {"engineNo", "EA211300001"},
              {"vehicleModelName", "大众朗逸 1.6L 自动 舒适版 2014款"},
              {"vehicleId", "SVW7167B"},
              {"seats", "5"},
              {"firstRegisterDate", "2021-05-16"},
              {"specialCarFlag", "0"},
              {"carUseNature", "家庭自用"}}}};
}
inline Json carOrderForm(const std::string& session, const std::string& member) {
    const Json person{{"name", "张伟"},
                      {"idCardNo", "440304198503123214"},
                      {"mobilephone", "13800138000"},
                      {"email", "zhangwei@example.com"}};
    return {{"orderTotalAmount", 1.0},
            {"points", 0},
            {"userId", member},
            {"expandedRequest",
             {{"sessionId", session},
              {"ownerInfo", person},
              {"carInfo", {{"licenseNo", "粤B12345"}, {"noLicenseFlag", "0"}, {"cityCode", "440304"}}},
              {"insuranceInfo", {{"bizInsuranceList", Json::array()}}},
              {"insuredInfo", person},
              {"applicantInfo", person},
              {"deliverInfo",
               {{"addressseeName", "李娜"},
                {"addressseeMobilephone", "13600136000"},
                {"addresseeProvince", "广东省"},
                {"addresseeCity", "深圳市"},
                {"addresseeDetails", "深南大道6008号"},
                {"insuredAddresseeDetails", "深南大道6008号"},
                {"deliveryDate", "2026-01-05"}}}}}};
}

}  // namespace sandboxtest
