#pragma once
#include <memory>
#include <string>

#include "account/KXCheckInsuranceViewController.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/AlertView.h"

class KXGetProtocolReq;
class KXNullView;
namespace ui {
class TextView;
}

// The user agreement kept on the portal, shown read-only. Back asks once for the member's
// agreement before it leaves; the answer is told to the listener.
class KXRealnameProtocolViewController : public KXMallViewBaseController, public ui::AlertViewDelegate {
    FND_CREATE(KXRealnameProtocolViewController)
public:
    KXRealnameProtocolViewController();
    ~KXRealnameProtocolViewController() override;

    std::weak_ptr<KXCheckInsuranceDelegate> delegate;
    bool isAgree = false;
    std::shared_ptr<KXGetProtocolReq> linkRequest;
    std::shared_ptr<ui::TextView> contentView;
    std::shared_ptr<KXNullView> nullView;  // kept for a missing text; not placed

    void loadView() override;
    void viewDidLoad() override;

    void getHomeList();
    // Shows the text, read as HTML.
    void reloadContent(const std::string& text);
    void backToRootViewController() override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
};
