#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"

class KXCIOwnerInfo;

// A policy holder or an insured person.
class KXCIPersonInfo : public KXCIRecord {
public:
    static std::shared_ptr<KXCIPersonInfo> create() { return std::make_shared<KXCIPersonInfo>(); }
    std::optional<std::string> name, idCardNo, mobilephone, email;

    // The owner's name, ID number, mobile and e-mail; an empty owner field empties the person's.
    void setWithOwnerInfo(const KXCIOwnerInfo& owner);
    void clearInfo();
    // The caption of the first required field that is empty ("姓名", "身份证号", "手机号码"), or
    // nothing; the e-mail is not required.
    std::optional<std::string> checkErrorDomain() const;

    fnd::Value toDictionary() const override;
    static std::shared_ptr<KXCIPersonInfo> fromDictionary(const fnd::Value& dict);
    // The owner as a person: "name", "idCardNo", "mobilephone", "email" of its fields that are set.
    static fnd::Value ownerDictionary(const KXCIOwnerInfo& owner);
};
