/*
 * Carries a membership card through its activation: card and password, SMS code, confirmation of
 * that code, then personal data and certificate, as one call or two. Constructors set only the
 * address and method; the fields are read when getJsonDictionary runs, so they must be assigned
 * before that. Each getJsonDictionary edits the envelope of the base class in place and returns
 * the same pointer. Replies let the base class read first, then take their own part from the data
 * dictionary. The steps share no state here, so the caller carries values such as the card number
 * from one request to the next.
 */
#include "HttpKit/Member/KXCardActiveRequests.h"

#include "HttpKit/HttpKitSupport.h"

namespace {

// Common setup of the activation requests; path is relative to the gateway, which gatewayURL
// resolves.
void activationPreset(RWBaseRequest& r, const char* path) {
    r.interfaceURL = httpkit::gatewayURL(path);
    r.httpMethod = "POST";
}

// Both fields, or neither when either is empty.
void activationPutPair(fnd::Value& env, const char* k1, const std::optional<std::string>& v1, const char* k2,
                       const std::optional<std::string>& v2) {
    // With a card number of "8001" and an empty password the test fails and both keys go, so the
    // server does not receive half a pair.
    if (fnd::hasLength(v1) && fnd::hasLength(v2)) {
        env[k1] = *v1;
        env[k2] = *v2;
    } else {
        // The envelope belongs to the base class and may already hold these keys; erasing them
        // keeps old values from being sent.
        env.erase(k1);
        env.erase(k2);
    }
}

// Tests presence, not length: a field set to an empty text is still written, and only an unset one
// has its key erased.
void activationPutPresent(fnd::Value& env, const char* key, const std::optional<std::string>& v) {
    if (v)
        env[key] = *v;
    else
        env.erase(key);
}

// Gives null when the reply has no data dictionary, so users of the record must check for it.
std::shared_ptr<KXUserInfo> activationRecordOf(const fnd::Value& dict) {
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) return KXUserInfo::initWithDictionary(*data);
    return nullptr;
}

}  // namespace

void KXCardActiveOneResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // info stays unset when the reply has no data, so a set info means that a data dictionary was
    // there.
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) info = KXActivateInfo::fromDictionary(*data);
}

KXCardActiveOneRequest::KXCardActiveOneRequest() { activationPreset(*this, "user/activateUserStepOne.action"); }

fnd::Value* KXCardActiveOneRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    activationPutPair(*env, "memberCardNumber", memberCardNumber, "memberCardPassword", memberCardPassword);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveOneRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveOneResponse>(dict);
}

void KXCardActiveTwoResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    if (const fnd::Value* data = httpkit::dataDictionary(dict)) checkCode = httpkit::textAt(*data, "checkCode");
}

KXCardActiveTwoRequest::KXCardActiveTwoRequest() { activationPreset(*this, "user/activateUserStepTwo.action"); }

// Card number and phone go together or not at all; a missing phone also removes the card number.
fnd::Value* KXCardActiveTwoRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    activationPutPair(*env, "memberCardNumber", memberCardNumber, "mobilePhone", mobilePhone);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveTwoRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveTwoResponse>(dict);
}

KXCardActiveThreeRequest::KXCardActiveThreeRequest() { activationPreset(*this, "user/activateUserStepThree.action"); }

// Sends the code under the same key the step two reply uses, paired with the card number: without
// a code the number is dropped too.
fnd::Value* KXCardActiveThreeRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    activationPutPair(*env, "memberCardNumber", memberCardNumber, "checkCode", checkCode);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveThreeRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveThreeResponse>(dict);
}

void KXCardActiveFourFiveResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    userinfo = activationRecordOf(dict);
}

KXCardActiveFourFiveRequest::KXCardActiveFourFiveRequest() {
    activationPreset(*this, "user/activateUserStepFourAndFive.action");
}

// Stores the converted code in gender, which the presence check below then writes; if this is not
// called and gender is not assigned, the key is erased.
void KXCardActiveFourFiveRequest::setSex(int sex) { gender = httpkit::sexCode(sex); }

// Two kinds of check are mixed here: activationPutPresent lets an empty text through, for instance
// an empty certificateNumber, while the remaining texts use putOrErase. activeType has no check
// and is sent as 0 unless assigned.
fnd::Value* KXCardActiveFourFiveRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    activationPutPresent(*env, "memberCardNumber", memberCardNumber);
    httpkit::putOrErase(*env, "realName", realName);
    activationPutPresent(*env, "gender", gender);
    activationPutPresent(*env, "certificateCode", certificateCode);
    httpkit::putOrErase(*env, "birthday", birthday);
    (*env)["activeType"] = activeType;
    activationPutPresent(*env, "certificateNumber", certificateNumber);
    httpkit::putOrErase(*env, "password", password);
    httpkit::putOrErase(*env, "isBuyPolicy", isBuyPolicy);
    httpkit::putOrErase(*env, "policyType", policyType);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveFourFiveRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveFourFiveResponse>(dict);
}

KXCardActiveFourRequest::KXCardActiveFourRequest() { activationPreset(*this, "user/activateUserStepFour.action"); }

// Same keys and checks for card number, name and gender as in the combined call, but gender must
// already hold the converted code.
fnd::Value* KXCardActiveFourRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    activationPutPresent(*env, "memberCardNumber", memberCardNumber);
    httpkit::putOrErase(*env, "realName", realName);
    activationPutPresent(*env, "gender", gender);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveFourRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveFourResponse>(dict);
}

void KXCardActiveFiveResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // userinfo is null after a reply without data, even though the base class has read its part.
    userinfo = activationRecordOf(dict);
}

KXCardActiveFiveRequest::KXCardActiveFiveRequest() { activationPreset(*this, "user/activateUserStepFive.action"); }

// Unlike in the combined call, the card number is written even when unset, as an empty text, so
// its key is present in each step five request.
fnd::Value* KXCardActiveFiveRequest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    (*env)["memberCardNumber"] = memberCardNumber.value_or("");
    activationPutPresent(*env, "certificateCode", certificateCode);
    httpkit::putOrErase(*env, "birthday", birthday);
    (*env)["activeType"] = activeType;
    activationPutPresent(*env, "certificateNumber", certificateNumber);
    httpkit::putOrErase(*env, "password", password);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCardActiveFiveRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCardActiveFiveResponse>(dict);
}

// Takes the record from the data dictionary just as the replies of step five and the combined call
// do, but keeps it in info.
void KXActivateUserReponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    info = activationRecordOf(dict);
}
