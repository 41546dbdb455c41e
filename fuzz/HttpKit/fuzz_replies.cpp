// fuzz-libs: vt_httpkit
// Server reply text through every request class of HttpKit: the reply is read (numbers as text),
// mapped to the request's reply class and to an outcome. Nothing may crash, whatever the server
// sends. A new request class adds one line to fuzz_replies.classes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/KXUserInfo.h"
#include "fuzz_replies_classes.h"  // generated from fuzz_replies.classes
#include "platform/foundation/AppFolders.h"

namespace {

template <class R>
std::shared_ptr<RWBaseRequest> make() {
    return R::create();
}

#define VT_FUZZ_MAKE(R) make<R>,
const std::vector<std::function<std::shared_ptr<RWBaseRequest>()>> kRequests = {VT_FUZZ_CLASSES(VT_FUZZ_MAKE)};
#undef VT_FUZZ_MAKE

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-fuzz-replies";
    std::filesystem::create_directories(root);
    fnd::AppFolders::setRoot(root);
    // A signed-in member: some requests are made only for one (a fresh data folder has none).
    auto user = KXUserInfo::initWithDictionary(fnd::Value{{"userId", "100861"}, {"mobilePhone", "13800138000"}});
    user->token = std::string("fuzz-token");
    user->saveData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // Made once: making a request reads the stored member record.
    static std::vector<std::shared_ptr<RWBaseRequest>> requests = [] {
        std::vector<std::shared_ptr<RWBaseRequest>> all;
        for (const auto& make : kRequests)
            if (auto req = make()) all.push_back(req);
        if (all.size() != kRequests.size()) std::abort();  // every class is fuzzed
        return all;
    }();
    for (const auto& req : requests) {
        int calls = 0;
        req->requestResult = [&calls](const RequestResult& r, const std::optional<fnd::Error>& e) {
            ++calls;
            if (r.response) (void)r.response->rspDesc;
            if (e) (void)e->domain.size();
        };
        req->requestCompletionCallback(text);
        req->requestResult = nullptr;
    }
    return 0;
}
