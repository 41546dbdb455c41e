#pragma once
#include <memory>
#include <string>

#include "HttpKit/Local/BusinessDetailRequest.h"
#include "HttpKit/Local/BusinessListInfo.h"
#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "LocalTestEnv.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/ui/Hud.h"
#include "sandbox/lib/Scripted.h"

// Records the shell's calls and, as the app's shell does after -1 and 918, takes the indicator away.
struct DismissingSeam : RecordingSeam {
    void dismissLoadHub() override {
        RecordingSeam::dismissLoadHub();
        KXLoadHubView::dismiss();
    }
};

// The merchant screens over the sandbox's merchant host, shown inside a navigation stack.
class MerchantTestEnv : public LocalTestEnv {
protected:
    std::shared_ptr<DismissingSeam> shell = std::make_shared<DismissingSeam>();
    void SetUp() override {
        LocalTestEnv::SetUp();
        AppSeam::setShared(shell);
    }

    static constexpr const char* kMember = "100861";
    static constexpr const char* kDetailPath = "/o2o/merchant/v3/Merchants/GetMerchants";
    static constexpr const char* kCommentsPath = "/o2o/merchant/Merchants/Comments";
    static constexpr const char* kPraisePath = "/o2o/merchant/Merchants/FavoritComment";
    static constexpr const char* kCitiesPath = "/o2o/merchant/v3/Pub/GetCities";

    // The merchant's detail reply as the sandbox gives it, to be changed and scripted.
    nlohmann::ordered_json detailReply(const std::string& merId) {
        auto req = BusinessDetailRequest::create();
        req->MerId = merId;
        local::prepareEnvelope(*req, BusinessDetailRequest::url());
        auto reply = replyOf(req);
        return nlohmann::ordered_json::parse(reply.dump());
    }

    // Drawn whole and not covered.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().drawnTextFault(text).empty();
    }
    std::string toast() const {
        auto huds = ui::Hud::visibleHuds();
        return huds.empty() ? std::string("<none>") : huds.back()->text();
    }
};
