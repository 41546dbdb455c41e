#pragma once
#include <memory>
#include <string>
#include <vector>

namespace sdk {

// Told how a bank-card payment ended: "success", "fail", "cancel" (or a code a test chose).
class BankCardPayDelegate {
public:
    virtual ~BankCardPayDelegate() = default;
    virtual void paymentResult(const std::string& result) = 0;
};

// The bank-card payment control: pays a transaction number the payment server issued.
// The stand-in settles a payment the member makes with the payment processor and tells
// the delegate on a later turn of the main loop.
class BankCardPay {
public:
    struct Start {
        std::string transactionNumber, mode;
    };
    // False when there is nothing to pay (no transaction number).
    static bool startPay(const std::string& transactionNumber, const std::string& mode,
                         std::weak_ptr<BankCardPayDelegate> delegate);
    static const std::vector<Start>& starts();
    static void resetStandIn();
};

}  // namespace sdk
