#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "HttpKit/Promotion/KXRedpacketRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

class KXGetUserInfoRequest;
class KXPlaceholderTextView;
namespace fnd {
class Timer;
}
namespace ui {
class Button;
class Label;
}  // namespace ui

// A form that sends cash coupons of the member's balance in a packet: amount fields on an input box,
// a greeting, the balance line and the commit button. The balance is fetched again each time the
// form shows; leaving it with something typed asks first.
class KXRedpacketSendForm : public KXMallViewBaseController,
                            public ui::TextFieldDelegate,
                            public ui::TextViewDelegate,
                            public KXKeyboardHandlerDelegate {
public:
    ~KXRedpacketSendForm() override;

    std::shared_ptr<ui::View> inputView;
    std::shared_ptr<ui::TextField> totalField;
    std::shared_ptr<KXPlaceholderTextView> grayView;
    std::shared_ptr<ui::Button> commitBtn;
    std::shared_ptr<ui::Label> balanceLab;
    std::shared_ptr<KXSendRedpacketReq> sendRequest;
    std::shared_ptr<KXGetUserInfoRequest> infoRequest;
    bool isSending = false;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void updateInfo();
    virtual bool checkIsFilled() const = 0;
    void backToRootViewController() override;

    bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView&) override;

protected:
    // The form slides its scroll view up for the keyboard; it slides back once the keyboard goes.
    void watchKeyboard(const std::shared_ptr<ui::ScrollView>& form);
    // After a fresh balance is stored and shown: the commit button follows it.
    virtual void balanceRefreshed() = 0;
    // Sends `sendRequest` behind the coin animation; `done` runs while the form is still there.
    void sendPacket(std::function<void(const RequestResult&, const std::optional<fnd::Error>&)> done);

private:
    std::shared_ptr<fnd::Timer> delayed_;
    std::shared_ptr<KXKeyboardHandler> keyboardHandler_;
};
