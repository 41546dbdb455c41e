#pragma once
#include <memory>

#include "core/RWBaseRequest.h"
#include "platform/foundation/Value.h"

// A record that travels as one JSON object: a member for each field that is set, none for the others.
class KXCIRecord {
public:
    virtual ~KXCIRecord() = default;
    virtual fnd::Value toDictionary() const = 0;
};

// The base of every car-insurance request: its parameter record, when set, goes as the
// envelope's "data" (even "{}" for a record with nothing set).
class KXCIBaseReq : public RWBaseRequest {
public:
    FND_CREATE(KXCIBaseReq)
    std::shared_ptr<KXCIRecord> reqParam;
    void setReqParam(std::shared_ptr<KXCIRecord> param) { reqParam = std::move(param); }
    fnd::Value* getJsonDictionary() override;

protected:
    // Puts a business dictionary of the subclass's own under "data" when its text has length.
    static void putData(fnd::Value& envelope, const fnd::Value& data);
};
