/*
 * Plays a bank-card payment without a real control. A start is logged and remembered, PayStandIn
 * is asked how the member answers, and a choice to pay goes on to its payment processor. Each
 * outcome becomes one result text for the delegate.
 */
#include "platform/services/BankCardPay.h"

#include "platform/foundation/Queue.h"
#include "platform/foundation/Value.h"
#include "platform/services/PayStandIn.h"
#include "platform/services/ServiceLog.h"

namespace sdk {

namespace {

std::vector<BankCardPay::Start>& bankCardStarts() {
    static std::vector<BankCardPay::Start> starts;
    return starts;
}

}  // namespace

bool BankCardPay::startPay(const std::string& transactionNumber, const std::string& mode,
                           std::weak_ptr<BankCardPayDelegate> delegate) {
    // A refused call leaves no log line and no entry in starts().
    if (transactionNumber.empty()) return false;
    ServiceLog::record("bankcard.startPay mode=" + mode);
    bankCardStarts().push_back({transactionNumber, mode});
    // The delegate is held weakly and locked only when the queued task runs, so one destroyed in
    // the meantime is skipped.
    auto tell = [delegate](const std::string& result) {
        fnd::Queue::main().async([delegate, result] {
            if (auto d = delegate.lock()) d->paymentResult(result);
        });
    };
    PayStandIn::Fields fields{{"tn", transactionNumber}, {"mode", mode}};
    PayStandIn::answer("bankcard", fields, "", [fields, tell](PayAnswer answer) {
        switch (answer.kind) {
            case PayAnswer::Kind::Pay:
                PayStandIn::process("bankcard", fields, [tell](fnd::Value reply) {
                    // An empty object means paid. {"result": "cancel"} is passed on as "cancel",
                    // and a reply without a result text ends as "fail".
                    if (reply.is_object() && reply.empty()) return tell("success");
                    tell(fnd::stringOrNothing(reply, "result").value_or("fail"));
                });
                break;
            case PayAnswer::Kind::Cancel:
                tell("cancel");
                break;
            case PayAnswer::Kind::Fail:
                tell("fail");
                break;
            case PayAnswer::Kind::Code:
                tell(answer.code);
                break;
        }
    });
    return true;
}

const std::vector<BankCardPay::Start>& BankCardPay::starts() { return bankCardStarts(); }
void BankCardPay::resetStandIn() { bankCardStarts().clear(); }

}  // namespace sdk
