/*
 * Holds one process-wide record of chosen answers, a fallback answer and optional callbacks, and
 * serves the payment services from it. answer() settles what the member does, from the queue, the
 * asker or the fallback; process() then hands a payment to the processor. openURL() reaches the
 * registered opener on the main queue.
 */
#include "platform/services/PayStandIn.h"

#include <deque>

#include "platform/foundation/Queue.h"

namespace sdk {

namespace {

struct PayStandInState {
    std::deque<PayAnswer> chosen;
    PayAnswer fallback = PayAnswer::cancel();
    std::function<void(const std::string&)> opener;
    PayStandIn::Processor processor;
    PayStandIn::Asker asker;
    PayStandIn::Quoter quoter;
};

PayStandInState& payStandIn() {
    static PayStandInState state;
    return state;
}

}  // namespace

void PayStandIn::choose(PayAnswer answer) { payStandIn().chosen.push_back(std::move(answer)); }
void PayStandIn::setDefaultAnswer(PayAnswer answer) { payStandIn().fallback = std::move(answer); }

PayAnswer PayStandIn::takeAnswer() {
    auto& state = payStandIn();
    if (state.chosen.empty()) return state.fallback;
    PayAnswer answer = std::move(state.chosen.front());
    state.chosen.pop_front();
    return answer;
}

void PayStandIn::setAsker(Asker asker) { payStandIn().asker = std::move(asker); }
void PayStandIn::setQuoter(Quoter quoter) { payStandIn().quoter = std::move(quoter); }

void PayStandIn::answer(const std::string& service, const Fields& fields, std::string amount,
                        std::function<void(PayAnswer)> then) {
    auto& state = payStandIn();
    // A queued answer wins even when an asker is set, and the quoter is then not called. With
    // neither, takeAnswer() gives the fallback. Here then runs before answer() returns.
    if (!state.chosen.empty() || !state.asker) return then(takeAnswer());
    auto ask = [service, then](std::string amount) {
        // Read again because the quoter may reply later, when the asker may be gone; the copy also
        // survives a replacement made during the call.
        auto asker = payStandIn().asker;
        if (!asker) return then(takeAnswer());
        asker(Question{service, std::move(amount)}, then);
    };
    // An amount such as "947.50" skips the quoter; an empty one is looked up first.
    if (amount.empty() && state.quoter) return state.quoter(service, fields, ask);
    ask(std::move(amount));
}

void PayStandIn::setURLOpener(std::function<void(const std::string&)> opener) {
    payStandIn().opener = std::move(opener);
}

void PayStandIn::openURL(const std::string& url) {
    fnd::Queue::main().async([url] {
        auto opener = payStandIn().opener;
        if (opener) opener(url);
    });
}

void PayStandIn::setProcessor(Processor processor) { payStandIn().processor = std::move(processor); }

void PayStandIn::process(const std::string& service, const Fields& fields, std::function<void(fnd::Value)> done) {
    auto processor = payStandIn().processor;
    if (!processor) {
        // An empty object, not null, because null tells the caller that the payment could not be
        // settled.
        fnd::Queue::main().async([done] { done(fnd::Value::object()); });
        return;
    }
    processor(service, fields, std::move(done));
}

void PayStandIn::resetStandIn() { payStandIn() = PayStandInState{}; }

}  // namespace sdk
