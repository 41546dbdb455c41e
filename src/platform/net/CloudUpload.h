#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace net {

class HttpTask;

// The cloud store's upload client: one block of data under an object key, allowed by an upload
// token, sent as the store's form upload to the setting "localPhotoUploadBase". The completion runs
// on the main loop with the store's reply dictionary, which holds "key" on success; a transport
// failure or a reply that is not a dictionary gives an empty dictionary.
class CloudUploadManager : public std::enable_shared_from_this<CloudUploadManager> {
public:
    using Completion = std::function<void(const fnd::Value& reply)>;

    static std::shared_ptr<CloudUploadManager> create() { return std::make_shared<CloudUploadManager>(); }

    void putData(const std::string& data, const std::string& key, const std::string& token, Completion done);
    // No completion runs afterwards.
    void cancel();
    bool inFlight() const;

private:
    std::shared_ptr<HttpTask> task_;
};

}  // namespace net
