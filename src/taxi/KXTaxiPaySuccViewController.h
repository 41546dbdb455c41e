#pragma once

#include "kit/KXMallViewBaseController.h"
#include "platform/ui/Control.h"

// "支付成功" after a taxi fare was paid: the coupons earned are on their way, and four buttons
// recommend the app to friends.
class KXTaxiPaySuccViewController : public KXMallViewBaseController {
    FND_CREATE(KXTaxiPaySuccViewController)
public:
    KXTaxiPaySuccViewController();
    void loadView() override;
    void viewDidLoad() override;
    // The share buttons' action; the tag picks the channel (1 QQ, 2 WeChat, 3 moments, 4 microblog).
    void shareAction(ui::Control& button);
};
