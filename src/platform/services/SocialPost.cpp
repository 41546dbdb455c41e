/*
 * Records each post, then lets the share service's asker answer it if one is set, or else reports
 * the preset response code.
 */
#include "platform/services/SocialPost.h"

#include "platform/foundation/Queue.h"
#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"

namespace sdk {

DirectShare& DirectShare::shared() {
    static DirectShare share;
    return share;
}

void DirectShare::reset() { shared() = DirectShare(); }

void DirectShare::post(const SocialPost& post, std::function<void(int responseCode)> done) {
    posts.push_back(post);
    ServiceLog::record("share.direct " + post.platform + " " + post.text + " url=" + post.url);
    if (auto& ask = SocialService::asker()) return ask(post.platform, std::move(done));
    // The code is copied at post time, so changing responseCode afterwards affects later posts
    // only.
    fnd::Queue::main().async([done = std::move(done), code = responseCode] {
        if (done) done(code);
    });
}

}  // namespace sdk
