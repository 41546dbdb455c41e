#pragma once
#include <string>

#include "HttpKit/Local/LocalHosts.h"
#include "core/RWBaseRequest.h"

// A request of the local-services module in its own signed envelope: none of the gateway's fields,
// but nine texts ("action", "app_key", "data", "format", "platform", "sign_method", "timestamp",
// "version", "sign"), signed with the secret of the host's app key. The envelope is made anew
// each time the transport asks for it, so a request sent again carries a fresh time stamp.
class LocalEnvelopeRequest : public RWBaseRequest {
public:
    explicit LocalEnvelopeRequest(local::LocalHost host) : host(host) {}
    const local::LocalHost host;

    // The business fields as one JSON object; written compactly as the "data" text.
    virtual fnd::Value businessData() const { return fnd::Value::object(); }
    virtual std::string dataText() const;
    fnd::Value* getJsonDictionary() override;

    // The signature's input: the secret, each parameter name in alphabetical order followed by its
    // value ("sign" left out), and the secret again.
    static std::string signatureInput(const std::string& secret, const std::string& appKey, const std::string& data,
                                      const std::string& timestamp, const std::string& version);
    // Its MD5 as 32 lower-case hexadecimal digits.
    static std::string signatureOf(const std::string& secret, const std::string& appKey, const std::string& data,
                                   const std::string& timestamp, const std::string& version);
};
