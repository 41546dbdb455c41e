#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "HttpKit/Local/LocalEnvelopeRequest.h"

// A comment on a merchant after a local order, with the storage keys of its photos.
class PostCommentRequest : public LocalEnvelopeRequest {
public:
    FND_CREATE(PostCommentRequest)
    PostCommentRequest() : LocalEnvelopeRequest(local::LocalHost::Merchant) {}
    std::string uId;
    std::string orderType;
    std::string orderId;
    std::string merId;
    std::string userName;
    std::string stars;
    std::string content;
    std::string headPic;
    // The storage keys of the uploaded photos, each sent as {"Url": key}.
    std::vector<std::string> photos;

    // The address the screen sends it to.
    static std::string url();
    fnd::Value businessData() const override;
};
