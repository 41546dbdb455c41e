#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/ScrollView.h"
#include "promotion/redpacket/KXRedpacketSendForm.h"

class KXGetUserInfoRequest;
namespace fnd {
class Timer;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

// "普通红包": cash coupons of the member's balance to one friend, with a greeting. The coin
// animation covers the window for at least 2 s while the packet is made.
class KXRedPacketNormalSendViewController : public KXRedpacketSendForm {
    FND_CREATE(KXRedPacketNormalSendViewController)
public:
    KXRedPacketNormalSendViewController();

    std::optional<std::string> mob_phone;
    std::optional<std::string> name;

    std::shared_ptr<ui::ScrollView> contentView;
    std::shared_ptr<ui::Label> nameLab;

    void loadView() override;
    void viewDidLoad() override;

    void completeAction();
    void updateWithResponse(const RequestResult& result, const std::optional<fnd::Error>& error);
    bool checkIsFilled() const override;
    // The receiver line's filled-in part.
    std::string receiverText() const;

    bool textFieldShouldChangeCharactersInRange(ui::TextField&, ui::TextRange range,
                                                const std::string& replacement) override;
    void textViewDidBeginEditing(ui::TextView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

protected:
    void balanceRefreshed() override;

private:
    void send(const std::string& phone, int64_t amount, const std::string& greetings);
    void askForNumber(int64_t amount, const std::string& greetings);
    void updateCommitButton(int64_t amount, bool fromTyping, int64_t oldAmount);
};

// "给朋友发红包": the packet is on its way; back to the red-packet home from here.
class KXRPNormalCompleteViewController : public KXMallViewBaseController {
    FND_CREATE(KXRPNormalCompleteViewController)
public:
    KXRPNormalCompleteViewController();
    std::string name;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> completeBtn;
    std::shared_ptr<ui::Label> nameLab;

    void loadView() override;
    void viewDidLoad() override;
    void completeAction();
};

namespace redpacket {
// Refreshes the stored member record (its cash coupons) from the server; `refreshed` runs after a
// success, a failure shows "获取用户信息失败".
void refreshBalance(ui::ViewController& owner, std::shared_ptr<KXGetUserInfoRequest>& slot,
                    std::function<void()> refreshed);
// A change of an amount field: digits only, at most 6 of them.
bool acceptsAmount(const std::string& candidate);
// The greeting's counted length stays within 50 (deletions always pass).
bool acceptsGreeting(const std::string& candidate, const std::string& replacement);
// Sends a packet behind the coin animation, shown for at least 2 s; the animation goes however the
// exchange ends (reply, failure, a reply handled centrally, cancellation).
void sendBehindCoins(const std::shared_ptr<KXSendRedpacketReq>& request, ui::ViewController& owner,
                     std::function<void(bool)> setSending, std::shared_ptr<fnd::Timer>& delayed,
                     std::function<void(const RequestResult&, const std::optional<fnd::Error>&)> done);
}  // namespace redpacket
