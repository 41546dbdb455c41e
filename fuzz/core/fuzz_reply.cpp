// fuzz-libs: vt_core
// Arbitrary reply bytes through the request layer's completion mapping.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/AppSeam.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/AppFolders.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-fuzz-reply";
    std::filesystem::create_directories(root);
    fnd::AppFolders::setRoot(root);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    // One request object for the run: making one reads the stored member record.
    static auto req = RWBaseRequest::create();
    int calls = 0;
    req->requestResult = [&calls](const RequestResult& r, const std::optional<fnd::Error>& e) {
        ++calls;
        if (r.response) (void)r.response->rspDesc;
        if (e) (void)e->domain.size();
    };
    req->requestCompletionCallback(text);
    req->requestFailedCallback(fnd::Error{"x", 1});
    return 0;
}
