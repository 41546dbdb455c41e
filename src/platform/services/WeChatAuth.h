#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sdk {

// WeChat's authorisation request.
struct SendAuthReq {
    std::string scope, state;
};

// How the WeChat stand-in answers: an error code (0 authorised, -2 cancelled,
// -4 refused, -1 failed) and, when authorised, the authorisation code.
struct WeChatAuthAnswer {
    int errCode = -1;
    std::string code;

    static WeChatAuthAnswer authorized(std::string code);
    static WeChatAuthAnswer cancelled();
    static WeChatAuthAnswer refused();
    static WeChatAuthAnswer failed();
};

// Sends authorisation requests to WeChat. The stand-in answers as WeChat
// does: on a later turn of the main loop it opens the app's return address
// ("<app id>://oauth?code=...&state=...&errCode=...") through the URL opener
// the application registered, which hands it to WeChatService::handleOpenURL.
class WeChatAuth {
public:
    static bool sendReq(const SendAuthReq& req);

    static void scriptAnswer(WeChatAuthAnswer answer);
    static void setDefaultAnswer(WeChatAuthAnswer answer);  // a failure unless set
    // Asks the person at the window when nothing was scripted; unset, the default answers.
    static void setAsker(std::function<void(std::function<void(WeChatAuthAnswer)>)> asker);
    static void setURLOpener(std::function<void(const std::string& url)> opener);
    static const std::vector<SendAuthReq>& sentRequests();
    static void resetStandIn();
};

}  // namespace sdk
