/*
 * Pairs a request with its response: the caller sets type before sending, and getResponseWithInfo
 * yields a filled KXMemberPolicyTypesResponse.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/membership/GWPickerView.h"
#include "core/RWBaseRequest.h"

// The gift-insurance types of the membership forms ("data" {"applicationType": type}).
class KXMemberPolicyTypesResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMemberPolicyTypesResponse)
    std::vector<GWPickerView::InsuranceType> dataList;
    // Appends to dataList without clearing it, so use a fresh object for each answer.
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXMemberPolicyTypesRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMemberPolicyTypesRequest)
    KXMemberPolicyTypesRequest();
    // Unset or empty makes getDataDictionary return nullopt.
    std::optional<std::string> type;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
