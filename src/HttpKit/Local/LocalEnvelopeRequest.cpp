/*
 * Builds the signed envelope, in which the business fields travel as one JSON text.
 * getJsonDictionary picks key and secret by host, takes the payload from dataText, signs it with
 * the other values and stores the result in the request. A subclass supplies its payload through
 * businessData, or overrides dataText if it is not an object.
 */
#include "HttpKit/Local/LocalEnvelopeRequest.h"

#include "core/StringAddition.h"
#include "core/views/UIUtils.h"

std::string LocalEnvelopeRequest::dataText() const { return fnd::json::write(businessData()); }

fnd::Value* LocalEnvelopeRequest::getJsonDictionary() {
    const std::string appKey = local::appKeyOf(host);
    const std::string secret = local::secretOf(host);
    // Kept in one variable because the signature covers this exact text.
    const std::string data = dataText();
    // Read once, so the fields and the signature carry the same texts.
    const std::string stamp = UIUtils::timestamp();
    const std::string version = UIUtils::getVersion();
    fnd::Value env = fnd::Value::object();
    env["action"] = "";
    env["app_key"] = appKey;
    env["data"] = data;
    env["format"] = "json";
    env["platform"] = "iOS";
    env["sign_method"] = "md5";
    env["timestamp"] = stamp;
    env["version"] = version;
    env["sign"] = signatureOf(secret, appKey, data, stamp, version);
    jsonDictionary = std::move(env);
    // Points into the request's own member, which the next call overwrites.
    return &*jsonDictionary;
}

std::string LocalEnvelopeRequest::signatureInput(const std::string& secret, const std::string& appKey,
                                                 const std::string& data, const std::string& timestamp,
                                                 const std::string& version) {
    // The fixed values repeat those set in getJsonDictionary, so change both together.
    return secret + "action" + "" + "app_key" + appKey + "data" + data + "format" + "json" + "platform" + "iOS" +
           "sign_method" + "md5" + "timestamp" + timestamp + "version" + version + secret;
}

std::string LocalEnvelopeRequest::signatureOf(const std::string& secret, const std::string& appKey,
                                              const std::string& data, const std::string& timestamp,
                                              const std::string& version) {
    return MD5EncodedString(signatureInput(secret, appKey, data, timestamp, version));
}
