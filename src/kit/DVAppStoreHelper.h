#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/ui/AlertView.h"

class KXGetUpdateInfoRequest;
class KXGetUpdateInfoResponse;
namespace net {
class HttpTask;
}

// The update checker: asks the club's server for the newest version, then
// the store; offers the store page, and ends the app after a forced update.
class DVAppStoreHelper : public fnd::Object, public ui::AlertViewDelegate {
public:
    static constexpr int kForceAlertTag = 10;

    static DVAppStoreHelper& defaultAppStoreHelper();
    static std::shared_ptr<DVAppStoreHelper> sharedPtr();
    // Drops the single instance (tests).
    static void reset();

    DVAppStoreHelper() = default;
    ~DVAppStoreHelper() override;

    std::string returnData;
    std::optional<std::string> trackViewUrl;
    bool needAlert = false;
    std::shared_ptr<KXGetUpdateInfoRequest> request;
    std::shared_ptr<net::HttpTask> conn;
    bool forceUpdate = false;

    void checkForceupdate();
    void updateInfoResultForce(const KXGetUpdateInfoResponse& reply, bool force);
    void checkNewVersionNeedAlert(bool alert);
    void connectionDidFinishLoading();
    void connectionDidFail();
    void gotoUpdate() {}
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
};
