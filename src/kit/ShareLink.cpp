#include "kit/ShareLink.h"

#include "core/Constants.h"

void presentShareLink(const std::string& msg, const std::string& url,
                      std::weak_ptr<sdk::ShareServiceDelegate> delegate) {
    auto& share = sdk::SocialService::shared();
    share.setShareContent("wxMessageType", "4");
    share.setShareContent("title", msg);
    share.setShareContent("wechatSessionUrl", url);
    share.setShareContent("wechatTimelineUrl", url);
    share.setShareContent("qqMessageType", "0");
    share.setShareContent("qqUrl", url);
    share.setShareContent("qzoneTitle", "锦葵坊");
    share.setShareContent("qzoneUrl", url);
    share.setShareContent("qqTitle", msg);
    share.presentShareSheet(kAnalyticsAppKey(), msg + url, "share_icon", {"qq", "wxsession", "wxtimeline", "sina"},
                            std::move(delegate));
}
