#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/User/KXGetUserInfoRequest.h"
#include "platform/foundation/Object.h"

// What the new-member gift page does below its views: the stored member
// record refreshed from the server while the page shows, the amount text,
// and how "确   定" leaves the page.
class GiftPageFlow : public fnd::Object {
public:
    FND_CREATE(GiftPageFlow)
    GiftPageFlow() = default;
    ~GiftPageFlow() override;

    std::shared_ptr<KXGetUserInfoRequest> request;  // kept while it runs
    // Told when the refresh starts and when it ends, however it ends (the loading indicator is
    // up meanwhile).
    std::function<void(bool busy)> busyChanged;
    // Told after a refreshed record was saved (screens may show it).
    std::function<void(const std::shared_ptr<KXUserInfo>&)> refreshed;

    // Reads the stored record and, when it has a member id, fetches it again.
    void updateUserInfo();
    // A fetched record takes the stored token and policy and is saved.
    void updateViewWithDataError(const std::shared_ptr<KXUserInfo>& record, const std::optional<fnd::Error>& error);
    void cancel();

    enum class PopExit {
        RebuildRoot,  // loadContentView: YES, then the star animation
        PopToRoot,    // pop the navigation controller to its root (animated)
        Dismiss,      // dismiss the navigation controller's modal presentation (animated)
    };
    // upgradeScreenIndex: where the upgrade form sits in the navigation stack, if it does.
    static PopExit popExit(bool needClearCache, bool buyCard, std::optional<size_t> upgradeScreenIndex);
    // "￥" followed by the amount, or "￥" alone.
    static std::string cashText(const std::optional<std::string>& cashCard);

    static constexpr const char* kCashAfterPurchase = "2000";
    static constexpr const char* kCashAfterUpgrade = "1000";
};
