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
        fnd::Queue::main().async([done] { done(fnd::Value::object()); });
        return;
    }
    processor(service, fields, std::move(done));
}

void PayStandIn::resetStandIn() { payStandIn() = PayStandInState{}; }

}  // namespace sdk
