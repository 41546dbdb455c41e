#pragma once
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/Driver.h"

// Runs a walk script against the running app through the headless driver.
// One command a line ("#" starts a comment):
//   tap "text" | tap_id ID | tap_at X Y | type "text" | answer "button" | back
//   drag X1 Y1 X2 Y2 | wait SECONDS | open URL | push JSON | shot NAME | expect "text"
//   type_sms PHONE (types the last SMS code the sandbox sent to that phone)
//   pick ROW [COMPONENT] (turns the frontmost picker wheel) | expect_part "text" (a text contains it)
//   pay success|cancel|fail (what the member does in the next outside payment app)
// Returns the number of failed expectations (and unknown commands).
class WalkScript {
public:
    WalkScript(testing::Driver& driver, std::filesystem::path shots, std::ostream& log);
    int run(std::istream& in);
    int runLine(const std::string& line, int number);
    // Splits a line into words; "quoted text" is one word.
    static std::vector<std::string> words(const std::string& line);
    // Goes back one screen: pops the visible navigation stack or closes what is presented.
    static bool goBack(ui::Window& window);

private:
    // One try of a command; false with the reason when it did not work (yet).
    bool attempt(const std::vector<std::string>& w, const std::string& line, std::string& why);
    std::optional<std::string> lastSmsCode(const std::string& phone);
    testing::Driver& driver_;
    std::filesystem::path shots_;
    std::ostream& log_;
};
