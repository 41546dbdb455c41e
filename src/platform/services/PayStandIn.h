#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Value.h"

namespace sdk {

// What the member does in an outside payment app or control: pays, cancels, or the
// payment fails; or the service answers with a code of its own, handed back as it is.
struct PayAnswer {
    enum class Kind { Pay, Cancel, Fail, Code };
    Kind kind = Kind::Cancel;
    std::string code;  // Kind::Code: the service's result code
    std::string memo;  // Kind::Code: the wallet service's memo

    static PayAnswer pay() { return {Kind::Pay, {}, {}}; }
    static PayAnswer cancel() { return {Kind::Cancel, {}, {}}; }
    static PayAnswer fail() { return {Kind::Fail, {}, {}}; }
    static PayAnswer withCode(std::string code, std::string memo = {}) {
        return {Kind::Code, std::move(code), std::move(memo)};
    }
};

// What the three payment stand-ins (wallet payment app, bank-card control, WeChat Pay)
// share: the answers a test or a walk chose, how an outside app returns to this app, and
// the payment processor behind the services.
class PayStandIn {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // Settles a payment the member made ("wallet", "bankcard" or "wechat" with what the
    // service was handed) and answers with the processor's reply (null when it could not).
    using Processor =
        std::function<void(const std::string& service, const Fields& fields, std::function<void(fnd::Value)> done)>;

    // The member's next move in whichever payment service opens next; later moves queue.
    static void choose(PayAnswer answer);
    // Used once the chosen moves are used up; a cancellation unless set.
    static void setDefaultAnswer(PayAnswer answer);
    static PayAnswer takeAnswer();

    // What a service shows the member before they pay: its name ("wallet", "bankcard",
    // "wechat") and the amount as its server states it ("947.50"; empty when unknown).
    struct Question {
        std::string service;
        std::string amount;
    };
    // Asks the person at the window for the move when none was chosen; unset, the default answers.
    using Asker = std::function<void(const Question& question, std::function<void(PayAnswer)> answer)>;
    static void setAsker(Asker asker);
    // How a service learns the amount of what it is handed (a bank-card transaction number, a
    // WeChat prepay id): from its own server.
    using Quoter = std::function<void(const std::string& service, const Fields& fields,
                                      std::function<void(std::string amount)> done)>;
    static void setQuoter(Quoter quoter);
    // The member's move in a service that opens now: a chosen one (at once), else the person's at
    // the window once asked, else the default (at once).
    static void answer(const std::string& service, const Fields& fields, std::string amount,
                       std::function<void(PayAnswer)> then);

    // How an outside app opens this app's return address.
    static void setURLOpener(std::function<void(const std::string& url)> opener);
    // Opens the address on a later turn of the main loop (nothing without an opener).
    static void openURL(const std::string& url);

    // Without a processor a payment is answered as made but never settled anywhere.
    static void setProcessor(Processor processor);
    static void process(const std::string& service, const Fields& fields, std::function<void(fnd::Value)> done);

    static void resetStandIn();
};

}  // namespace sdk
