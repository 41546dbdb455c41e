#pragma once
#include <functional>
#include <string>
#include <vector>

namespace sdk {

// One post straight to a platform of the share service, without its sheet.
struct SocialPost {
    std::string platform;  // "wxsession", "wxtimeline", "qzone", "sina"
    std::string title;
    std::string text;
    std::string url;
    std::string image;
    int messageType = 0;  // the service's numbering: 4 a WeChat link message, 0 a QQ message
};

// The share service's direct post. The stand-in records each post and reports the service's
// response code (200: posted) on a later turn of the main loop.
class DirectShare {
public:
    static DirectShare& shared();
    static void reset();

    void post(const SocialPost& post, std::function<void(int responseCode)> done);

    std::vector<SocialPost> posts;
    int responseCode = 200;  // what the stand-in answers
};

}  // namespace sdk
