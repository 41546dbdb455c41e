#pragma once
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/Driver.h"

// Runs a walk script against the running app through the headless driver.
// One command a line ("#" starts a comment); the README's simulator section
// describes each. Time is the app's: before each step the runner waits for
// the replies in flight, and the waits below jump the manual clock.
//   tap "text" | tap_id ID | tap_link "text" | tap_at X Y | type "text" | answer "button" | back
//   drag X1 Y1 X2 Y2 | swipe X1 Y1 X2 Y2 (a quick stroke) | open URL | push JSON | pick ROW [COMPONENT] | type_sms
//   PHONE choose_photo FILE (a picture under the resource root, handed to the photo picker on screen) scroll_to "text"
//   | swipe_to ID X1 Y1 X2 Y2 (sideways drags until the carousel page with that test id part shows) | shake | pay
//   success|cancel|fail (the member's answer in the next outside payment app) sandbox PATH (POSTs a sandbox-only path,
//   "/sandbox/...": the club's side placing, paying or shipping an order) wait_for "text" | wait_for_part "text" |
//   wait_gone "text" | wait_gone_part "text" | wait_idle expect "text" | expect_part "text" | expect_gone "text" | shot
//   NAME picture_memory_below MB (the decoded pictures the app keeps in memory) picture_memory_peak_below MB (the most
//   they held at once since the start) restart (ends the app and starts it again over the same data folder and sandbox)
//   restart_sandbox (the club's servers restart: the embedded sandbox starts again over its state folder)
//   time_passes MINUTES (the member leaves the phone that long: the app's clock, and the sandbox's, move on)
// A point's coordinates are points from the left and top, "right-N" and "bottom-N" from the other
// edges, or "N%" of the screen's width or height.
// Returns the number of failed steps (unknown commands fail too).
class WalkScript {
public:
    // Ends the app and launches it again; gives the new key window.
    using Restart = std::function<std::shared_ptr<ui::Window>()>;
    WalkScript(testing::Driver& driver, std::filesystem::path shots, std::ostream& log, Restart restart = nullptr);
    // Restarts the sandbox; false with the reason.
    std::function<bool(std::string&)> restartSandbox;
    int run(std::istream& in);
    int runLine(const std::string& line, int number);
    // Splits a line into words; "quoted text" is one word.
    static std::vector<std::string> words(const std::string& line);
    // Goes back as the member would: an overlay the top screen put over the window closes first;
    // then the top screen's back button when it shows one, else pops the visible navigation stack or
    // closes what is presented.
    static bool goBack(ui::Window& window);
    // Whether the navigation stack in view is still sliding a screen in or out.
    static bool isSlidingScreens(ui::Window& window);
    // The phone's text messages are shown on screen (the embedded sandbox's banner): `type_sms` reads
    // the code there. Against a sandbox outside, it reads the sandbox's message log instead.
    bool messagesOnScreen = true;

private:
    // Runs one command; false with the reason when it failed.
    bool step(const std::vector<std::string>& w, const std::string& line, std::string& why);
    std::optional<std::string> lastSmsCode(const std::string& phone);
    bool sandboxMove(const std::string& path, std::string& answer);
    testing::Driver& driver() { return restarted_ ? *restarted_ : first_; }
    testing::Driver& first_;
    std::unique_ptr<testing::Driver> restarted_;  // the driver of the app started again
    std::string remembered_;                      // the text of the last `remember`
    std::filesystem::path shots_;
    std::ostream& log_;
    Restart restart_;
};
