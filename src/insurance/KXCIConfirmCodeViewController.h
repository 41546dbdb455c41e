#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "HttpKit/Insurance/KXCICheckCodeRequest.h"
#include "HttpKit/Insurance/KXCIOrderDetail.h"
#include "HttpKit/Insurance/KXCISendCheckRequest.h"
#include "kit/KXMallViewBaseController.h"

class KXGetCheckView;
namespace fnd {
class Timer;
}
namespace ui {
class Button;
}

// "验证码": the insurer's SMS check code for an order that asks for one; a code it accepts leads
// to the payment confirmation. The code may be asked for again after 120 s.
class KXCIConfirmCodeViewController : public KXMallViewBaseController {
    FND_CREATE(KXCIConfirmCodeViewController)
public:
    static constexpr int64_t kCountdownSeconds = 120;
    static constexpr const char* kNetworkMessage = "网络出现问题,请稍后再试";

    KXCIConfirmCodeViewController();
    ~KXCIConfirmCodeViewController() override;

    std::string sessionid;
    std::shared_ptr<KXCIOrderDetail> order;
    std::shared_ptr<KXGetCheckView> getCheckView;
    std::shared_ptr<ui::Button> sendCheck, nextBtn;
    int64_t countdown = kCountdownSeconds;
    std::shared_ptr<fnd::Timer> timer;
    std::shared_ptr<KXCISendCheckRequest> sendRequest;
    std::shared_ptr<KXCICheckCodeRequest> checkRequest;

    void loadView() override;
    void viewDidLoad() override;
    void getAuthCode();
    void nextAction();
    void timerStart();
    void updateTime();

private:
    void alert(const std::string& message);
    bool checking_ = false;
};
