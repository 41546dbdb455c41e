#pragma once
#include <memory>
#include <optional>
#include <string>

class KXUserInfo;

// The one sequence every sign-in flow runs when a member record arrives: mark
// the session, compare the phone stored before with the new one, save the
// record, tell the application, and say how the modal sign-in is left.
class SessionStart {
public:
    enum class Exit {
        GiftPage,       // push the new-member gift page onto the sign-in's navigation controller
        DismissSignIn,  // the member of the stored phone: only dismiss the sign-in
        RebuildRoot,    // another member: rebuild the root tabs and play the star animation
        Refused,        // no record or no token: nothing was stored, the member stays signed out
    };
    struct Outcome {
        Exit exit = Exit::Refused;
        bool needClearCache = false;          // gift page: the member changed
        std::optional<std::string> cashCard;  // gift page: the amount shown
        std::string message;                  // refused: what the screen shows
    };

    // The full session start. giftAmount is shown on the gift page of a new member.
    static Outcome start(const std::shared_ptr<KXUserInfo>& record, bool newMember,
                         const std::optional<std::string>& giftAmount);
    // The short form: mark, save, notify, rebuild the root (no phone test, no gift page).
    static Outcome startShort(const std::shared_ptr<KXUserInfo>& record);

    // A session needs a record with a token.
    static bool canStart(const std::shared_ptr<KXUserInfo>& record);

    static constexpr const char* kRefusedMessage = "登录失败，请稍后再试";
    // Card activation always opens the gift page with this amount.
    static constexpr const char* kActivationGiftAmount = "2000";
};
