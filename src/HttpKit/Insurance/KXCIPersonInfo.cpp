/*
 * Holds a person's four contact texts, fills them from the car owner or from a dictionary, checks
 * the required ones and writes them out again. An owner becomes a person either in place, through
 * setWithOwnerInfo, or directly as a dictionary, through ownerDictionary.
 */
#include "HttpKit/Insurance/KXCIPersonInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/Insurance/KXCIOwnerInfo.h"

void KXCIPersonInfo::setWithOwnerInfo(const KXCIOwnerInfo& owner) {
    // An unset owner field becomes an empty text, not an unset one, so nothing of the previous
    // person remains.
    name = owner.ownerName.value_or("");
    idCardNo = owner.ownerIdNo.value_or("");
    mobilephone = owner.ownerMobilephone.value_or("");
    email = owner.email.value_or("");
}

// Leaves the fields set but empty; checkErrorDomain then reports "姓名".
void KXCIPersonInfo::clearInfo() { name = idCardNo = mobilephone = email = std::string(); }

// The order of the tests decides the caption: with a name but neither ID number nor mobile, the
// result is "身份证号".
std::optional<std::string> KXCIPersonInfo::checkErrorDomain() const {
    if (!fnd::hasLength(name)) return std::string("姓名");
    if (!fnd::hasLength(idCardNo)) return std::string("身份证号");
    if (!fnd::hasLength(mobilephone)) return std::string("手机号码");
    return std::nullopt;
}

fnd::Value KXCIPersonInfo::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "name", name);
    putIfSet(d, "idCardNo", idCardNo);
    putIfSet(d, "mobilephone", mobilephone);
    putIfSet(d, "email", email);
    return d;
}

std::shared_ptr<KXCIPersonInfo> KXCIPersonInfo::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto p = create();
    p->name = httpkit::textAt(dict, "name");
    p->idCardNo = httpkit::textAt(dict, "idCardNo");
    p->mobilephone = httpkit::textAt(dict, "mobilephone");
    p->email = httpkit::textAt(dict, "email");
    return p;
}

// Works on the owner's own optionals, so unset fields stay unset here instead of turning into
// empty texts as in setWithOwnerInfo.
fnd::Value KXCIPersonInfo::ownerDictionary(const KXCIOwnerInfo& owner) {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "name", owner.ownerName);
    putIfSet(d, "idCardNo", owner.ownerIdNo);
    putIfSet(d, "mobilephone", owner.ownerMobilephone);
    putIfSet(d, "email", owner.email);
    return d;
}
