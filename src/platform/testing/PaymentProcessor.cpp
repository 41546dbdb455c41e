#include "platform/testing/PaymentProcessor.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/Value.h"
#include "platform/net/HttpClient.h"
#include "platform/services/PayStandIn.h"
#include "platform/ui/Application.h"

namespace testing {

namespace {

std::string processorURL(const std::string& service) {
    // Any service name besides these two, an unknown one included, uses the wechat setting.
    const char* key = service == "wallet"     ? "walletPayProcessorURL"
                      : service == "bankcard" ? "bankCardPayProcessorURL"
                                              : "wechatPayProcessorURL";
    return fnd::Settings::shared().text(key);
}

}  // namespace

void connectPaymentServices() {
    sdk::PayStandIn::setURLOpener([](const std::string& url) { ui::Application::shared().handleOpenURL(url); });
    sdk::PayStandIn::setProcessor(
        [](const std::string& service, const sdk::PayStandIn::Fields& fields, std::function<void(fnd::Value)> done) {
            net::HttpRequest request;
            request.method = "POST";
            request.url = processorURL(service);
            request.formFields = fields;
            request.timeout = 30;
            // With no address nothing is sent, and done runs before this callback returns.
            if (request.url.empty()) {
                done(fnd::Value());
                return;
            }
            net::HttpClient::shared().start(
                request,
                [done](const net::HttpResponse& reply) {
                    auto answer = reply.status == 200 ? fnd::json::parseNumbersAsText(reply.body) : std::nullopt;
                    // A 200 reply whose body is a JSON array or a bare number still counts as a
                    // failure.
                    done(answer && answer->is_object() ? *answer : fnd::Value());
                },
                [done](const fnd::Error&) { done(fnd::Value()); });
        });
    // The service's server states the amount of a transaction beside where it settles it ("…/quote").
    sdk::PayStandIn::setQuoter(
        [](const std::string& service, const sdk::PayStandIn::Fields& fields, std::function<void(std::string)> done) {
            std::string url = processorURL(service);
            auto slash = url.rfind('/');
            if (url.empty() || slash == std::string::npos) return done("");
            net::HttpRequest request;
            request.method = "POST";
            // Swaps the last path segment, so "/pay/settle" becomes "/pay/quote".
            request.url = url.substr(0, slash) + "/quote";
            request.formFields = fields;
            request.timeout = 30;
            net::HttpClient::shared().start(
                request,
                [done](const net::HttpResponse& reply) {
                    auto answer = reply.status == 200 ? fnd::json::parseNumbersAsText(reply.body) : std::nullopt;
                    done(answer ? fnd::stringOrNothing(*answer, "amount").value_or("") : "");
                },
                [done](const fnd::Error&) { done(""); });
        });
}

// Cancels no request already started; its handlers hold their own copy of done.
void disconnectPaymentServices() {
    sdk::PayStandIn::setURLOpener(nullptr);
    sdk::PayStandIn::setProcessor(nullptr);
    sdk::PayStandIn::setQuoter(nullptr);
}

}  // namespace testing
