#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"
#include "platform/foundation/Object.h"
#include "platform/gfx/Image.h"

// The wish pool on the gateway base. The add request sends its fields beside the envelope (with the
// photos as "uploadfile" file parts); the list, delete and detail requests send theirs in "data".

// One entry of the member's wish list ("id" read as the integer d_id).
class KXMyDesirePoolModel : public fnd::Object {
    FND_CREATE(KXMyDesirePoolModel)
public:
    int64_t d_id = 0, userId = 0, status = 0;
    std::optional<std::string> contactName, contactMobile, wishTitle, wishContent, wishTime, statusStr, createTime;
    static std::shared_ptr<KXMyDesirePoolModel> fromDictionary(const fnd::Value& dict);
};

// One wish with the club's answer ("id" kept as the text desire_id).
class KXMyDesireDetailModel : public fnd::Object {
    FND_CREATE(KXMyDesireDetailModel)
public:
    std::optional<std::string> desire_id, userId, contactName, contactMobile, wishTitle, wishContent, wishTime,
        replyContent, replyTime, status, statusStr, createTime, updateTime;
    std::vector<std::string> wishPicList;      // photo addresses, in order
    std::vector<fnd::Value> wishDetailPOList;  // answering products; each read for its "productCode"
    static std::shared_ptr<KXMyDesireDetailModel> fromDictionary(const fnd::Value& dict);
};

// Whether an add or delete reply says it was done: only the exact "message" "Success!".
bool wishReplySucceeded(const RWBaseResponse* reply);

class KXMakeWishCommitRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMakeWishCommitRequest)
    KXMakeWishCommitRequest();
    std::optional<std::string> contactName, contactMobile, wishTitle, wishContent;
    std::vector<gfx::Image> uploadfile;
    fnd::Value* getJsonDictionary() override;
};

class KXMyDesirePoolResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMyDesirePoolResponse)
    std::vector<std::shared_ptr<KXMyDesirePoolModel>> dataList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXMyDesirePoolRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMyDesirePoolRequest)
    KXMyDesirePoolRequest();
    std::optional<std::string> status, pageNo, pageSize;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXMyDesireDeleteRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMyDesireDeleteRequest)
    KXMyDesireDeleteRequest();
    int64_t delete_id = 0;
    std::optional<fnd::Value> getDataDictionary() override;
};

class KXMyDesireDetailResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMyDesireDetailResponse)
    std::vector<std::shared_ptr<KXMyDesireDetailModel>> data;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXMyDesireDetailRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMyDesireDetailRequest)
    KXMyDesireDetailRequest();
    int64_t desire_id = 0;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
