// fuzz-libs: vt_httpkit
// An item's parameter text from the server merged into the product search's envelope: nothing may
// crash, the envelope's own fields (member, token, signature, client) never change, and what is sent
// can always be written out.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "HttpKit/Product/KXMallSearchGoodsRequest.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Value.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto root = std::filesystem::temp_directory_path() / "vantoria-fuzz-req-param";
    std::filesystem::create_directories(root);
    fnd::AppFolders::setRoot(root);
    auto user = KXUserInfo::initWithDictionary(fnd::Value{{"userId", "100861"}, {"mobilePhone", "13800138000"}});
    user->token = std::string("fuzz-token");
    user->saveData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    static const char* const kOwn[] = {"version", "clientType", "clientVersion", "businessType", "token", "userId"};
    auto plain = KXMallSearchGoodsRequest::initReqWithParamStr(std::nullopt);
    fnd::Value* base = plain->getJsonDictionary();
    auto req = KXMallSearchGoodsRequest::initReqWithParamStr(text);
    fnd::Value* env = req->getJsonDictionary();
    if (!base || !env) std::abort();
    for (const char* key : kOwn) {
        bool had = base->contains(key), has = env->contains(key);
        if (had != has || (had && (*base)[key] != (*env)[key])) std::abort();
    }
    if (env->contains("signature") != base->contains("signature")) std::abort();
    (void)fnd::json::write(*env);
    return 0;
}
