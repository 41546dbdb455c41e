// fuzz-libs: vt_httpkit
// Server reply text through every request class of HttpKit: the reply is read (numbers as text),
// mapped to the request's reply class and to an outcome. Nothing may crash, whatever the server
// sends. A new request class adds one line to kRequests.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Cart/KXGetCartGoodsAmountRequest.h"
#include "HttpKit/Login/KXExuserCheckRequest.h"
#include "HttpKit/Login/KXExuserGetCodeRequest.h"
#include "HttpKit/Login/KXExuserLoginRequest.h"
#include "HttpKit/Login/KXGetRandomInviteCodeRequest.h"
#include "HttpKit/Login/KXLoginRequest.h"
#include "HttpKit/Login/KXSignoutRequest.h"
#include "HttpKit/Login/KXThirdPartyLoginRequest.h"
#include "HttpKit/Login/KXThirdPartyRegisterRequest.h"
#include "HttpKit/Login/KXThirdpartyValidateRequest.h"
#include "HttpKit/Member/KXBuyCardFirstRequest.h"
#include "HttpKit/Member/KXCardActiveFiveRequest.h"
#include "HttpKit/Member/KXCardActiveFourFiveRequest.h"
#include "HttpKit/Member/KXCardActiveFourRequest.h"
#include "HttpKit/Member/KXCardActiveOneRequest.h"
#include "HttpKit/Member/KXCardActiveThreeRequest.h"
#include "HttpKit/Member/KXCardActiveTwoRequest.h"
#include "HttpKit/Member/KXCardType.h"
#include "HttpKit/Member/KXCardTypeRequest.h"
#include "HttpKit/Member/KXGetMyEmployeesListRequest.h"
#include "HttpKit/Member/KXOnlineBuycardReq.h"
#include "HttpKit/Member/KXSendCheckRequest.h"
#include "HttpKit/Member/KXUserUpgradeRequest.h"
#include "HttpKit/Promotion/KXGetRedpacketCountReq.h"
#include "HttpKit/Share/KXShareInfoReq.h"
#include "HttpKit/User/KXForGetRequest.h"
#include "HttpKit/User/KXGetMslselectionRequest.h"
#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "HttpKit/User/KXModifyPasswordRequest.h"
#include "HttpKit/User/KXNewPassWordRequest.h"
#include "HttpKit/User/KXRealNameConfirmReq.h"
#include "core/KXUserInfo.h"
#include "platform/foundation/AppFolders.h"

namespace {

template <class R>
std::shared_ptr<RWBaseRequest> make() {
    return R::create();
}

const std::vector<std::function<std::shared_ptr<RWBaseRequest>()>> kRequests = {
    make<KXShareInfoReq>,
    make<KXLoginRequest>,
    make<KXSignoutRequest>,
    make<KXGetRandomInviteCodeRequest>,
    make<KXExuserCheckRequest>,
    make<KXExuserGetCodeRequest>,
    make<KXExuserLoginRequest>,
    make<KXThirdPartyLoginRequest>,
    make<KXThirdpartyValidateRequest>,
    make<KXThirdPartyRegisterRequest>,
    make<KXGetRedpacketCountReq>,
    make<KXSendCheckRequest>,
    make<KXBuyCardFirstRequest>,
    make<KXOnlineBuycardReq>,
    make<KXCardTypeRequest>,
    make<KXCardActiveOneRequest>,
    make<KXCardActiveTwoRequest>,
    make<KXCardActiveThreeRequest>,
    make<KXCardActiveFourFiveRequest>,
    make<KXCardActiveFourRequest>,
    make<KXCardActiveFiveRequest>,
    make<KXGetMyEmployeesListRequest>,
    make<KXUserUpgradeRequest>,
    make<KXGetCartGoodsAmountRequest>,
    make<KXForGetRequest>,
    make<KXNewPassWordRequest>,
    make<KXModifyPasswordRequest>,
    make<KXRealNameConfirmReq>,
    make<KXGetUserInfoRequest>,
    make<KXGetMslselectionRequest>,
};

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
