#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/User/KXGetProtocolReq.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class TextView;
}  // namespace ui

// "温馨提示": the notice a member passes before the group-buy partner's site (type 6) or the flower
// shop (type 3). Its one button signs in first where the partner needs a member.
class KXGroupProtocolViewController : public KXMallViewBaseController {
    FND_CREATE(KXGroupProtocolViewController)
public:
    ~KXGroupProtocolViewController() override;

    int64_t type = 0;  // 6 group buy, 3 flowers; anything else shows an empty page
    std::shared_ptr<KXGetProtocolReq> getProtocolReq;
    std::shared_ptr<ui::TextView> contentView;
    std::shared_ptr<ui::Button> doneBtn;

    void setType(int64_t t) { type = t; }
    void done();
    void getProtocolDetail();
    void updateviewWithContent(const std::optional<std::string>& content, const std::optional<fnd::Error>& error);
    // The partner's affiliate address for the signed-in member.
    static std::string groupBuyAddress(const std::string& userId);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // Whether the button has to sign the member in first: only while nobody is signed in.
    bool needsSignIn() const;
    void updateButtonTitle();
};
