#include "hotel/HotelFiles.h"

#include <set>

#include "core/RWBaseRequest.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Queue.h"

namespace hotelfiles {

namespace {

std::optional<fnd::Value> readFile(const std::filesystem::path& path) {
    auto text = fnd::files::read(path);
    if (!text) return std::nullopt;
    return fnd::json::parse(*text);
}

}  // namespace

std::optional<fnd::Value> readDocument(const std::string& name) {
    return readFile(fnd::AppFolders::documents() / name);
}

std::optional<fnd::Value> readResource(const std::string& name) {
    return readFile(fnd::AppFolders::resourceRoot() / "assets" / "hotel" / name);
}

bool writeDocument(const std::string& name, const fnd::Value& value) {
    fnd::files::makePrivateFolder(fnd::AppFolders::documents());
    return fnd::files::writeAtomically(fnd::AppFolders::documents() / name, fnd::json::write(value));
}

std::vector<fnd::Value> resultList(const fnd::Value& file) {
    std::vector<fnd::Value> out;
    if (!file.is_object()) return out;
    auto it = file.find("result");
    if (it == file.end() || !it->is_array()) return out;
    for (const auto& e : *it) out.push_back(e);
    return out;
}

}  // namespace hotelfiles

namespace hotelfiles {

void keepUntilEnded(const std::shared_ptr<RWBaseRequest>& request) {
    static std::set<std::shared_ptr<RWBaseRequest>> live;
    live.insert(request);
    std::weak_ptr<RWBaseRequest> weak = request;
    // Released on the next loop turn, never inside the request's own call.
    auto release = [weak] {
        fnd::Queue::main().async([weak] {
            if (auto r = weak.lock()) live.erase(r);
        });
    };
    auto block = std::move(request->requestResult);
    request->requestResult = [block, release](const RequestResult& r, const std::optional<fnd::Error>& e) {
        release();
        if (block) block(r, e);
    };
    auto silent = std::move(request->endedSilently);
    request->endedSilently = [silent, release](SilentEnd why, int64_t status) {
        release();
        if (silent) silent(why, status);
    };
}

}  // namespace hotelfiles
