/*
 * Posts one block of data as a multipart form and reports each outcome, good or bad, through a
 * single completion taking a dictionary. A manager holds one task at a time, so a new upload
 * cancels the previous one, whose completion then never runs.
 */
#include "platform/net/CloudUpload.h"

#include "platform/foundation/Settings.h"
#include "platform/net/HttpClient.h"

namespace net {

void CloudUploadManager::putData(const std::string& data, const std::string& key, const std::string& token,
                                 Completion done) {
    cancel();
    HttpRequest request;
    request.method = "POST";
    request.url = fnd::Settings::shared().text("localPhotoUploadBase");
    request.redirects = Redirects::SameOrigin;
    request.timeout = 60;
    request.parts.push_back({"token", token, "", ""});
    request.parts.push_back({"key", key, "", ""});
    request.parts.push_back({"file", data, key, "image/jpeg"});
    // Both handlers need the completion, so they share one copy; the client calls at most one of
    // them.
    auto finish = std::make_shared<Completion>(std::move(done));
    task_ = HttpClient::shared().start(
        std::move(request),
        [finish](const HttpResponse& response) {
            auto reply = fnd::json::parseNumbersAsText(response.body);
            if (*finish) (*finish)(reply && reply->is_object() ? *reply : fnd::Value::object());
        },
        [finish](const fnd::Error&) {
            if (*finish) (*finish)(fnd::Value::object());
        });
}

void CloudUploadManager::cancel() {
    if (task_) task_->cancel();
    task_.reset();
}

// Turns false when the reply arrives, which is before the queued completion runs; cancel() can
// still stop it then.
bool CloudUploadManager::inFlight() const { return task_ && !task_->isFinished() && !task_->isCancelled(); }

}  // namespace net
