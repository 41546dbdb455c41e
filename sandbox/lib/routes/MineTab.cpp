#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

constexpr std::size_t kPortraitMaxBytes = 2 * 1024 * 1024;

// A refusal as the gateway words it: the message also as the member's "suggestMsg".
Json mineRefusal(const std::string& message) {
    Json reply = Context::fail("300", message);
    reply["suggestMsg"] = message;
    return reply;
}

// The member a request names must be the member of its token.
bool mineOwnMember(const Context& ctx) {
    std::string named = ctx.field("userId");
    return named.empty() || named == ctx.userId;
}

// The gateway's count of a nickname: a character outside ASCII counts one, ASCII and blanks half,
// rounded up.
std::int64_t mineNickCount(const std::string& text) {
    std::int64_t halves = 0;
    bool onlyBlanks = true;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        if (c >= 0x80) {
            halves += 2;
            onlyBlanks = false;
        } else {
            halves += 1;
            if (c != ' ') onlyBlanks = false;
        }
        i += len;
    }
    return onlyBlanks ? 0 : (halves + 1) / 2;
}

bool mineIsPicture(const std::string& bytes) {
    if (bytes.size() < 4) return false;
    auto b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
    return (b0 == 0xFF && b1 == 0xD8) || (b0 == 0x89 && bytes.compare(1, 3, "PNG") == 0);
}

// Days from `now` to the end of a "yyyy-MM-dd" day in the club's zone (UTC+8); nothing for another text.
std::optional<std::int64_t> mineDaysUntil(const std::string& date, double now) {
    std::tm tm{};
    if (date.size() != 10 || !strptime(date.c_str(), "%Y-%m-%d", &tm)) return std::nullopt;
    double end = static_cast<double>(timegm(&tm)) - 8 * 3600 + 24 * 3600;
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor((end - now) / 86400)));
}

}  // namespace

void registerMineTabRoutes(Server& server) {
    // A new avatar: a JPEG or PNG file part "userHead" beside the envelope; each upload gets an
    // address of its own, so no picture cache shows the earlier one.
    server.route(
        "POST", "/file/userImageUpload.action",
        [](const Context& ctx) {
            if (!mineOwnMember(ctx)) return mineRefusal("无权修改其他会员的头像");
            const FilePart* part = ctx.request.part("userHead");
            if (!part || !mineIsPicture(part->bytes)) return mineRefusal("请上传JPG或PNG格式的图片");
            if (part->bytes.size() > kPortraitMaxBytes) return mineRefusal("图片不能超过2M");
            // A row of its own: the member's picture is read when it is served, never with the state.
            std::int64_t version = 1;
            {
                StateUnit unit(ctx.server.stateDatabase());
                if (auto kept = ctx.server.stateRow("portraits", ctx.userId); kept && kept->is_object())
                    version = kept->value("version", std::int64_t{0}) + 1;
                ctx.server.putStateRow(
                    "portraits", ctx.userId,
                    Json{{"version", version},
                         {"bytes", Json::binary(std::vector<std::uint8_t>(part->bytes.begin(), part->bytes.end()))},
                         {"png", static_cast<unsigned char>(part->bytes[0]) == 0x89}});
            }
            // The record keeps the path: the address is made as it is served, on whatever port.
            const std::string path = "/images/portrait/" + ctx.userId + "v" + std::to_string(version) + "_";
            Json record = ctx.server.members().record(ctx.userId).value_or(Json::object());
            record["userLogo"] = Json{{"index", "0"},
                                      {"imageUrl", "{sandbox}" + path},
                                      {"imageName", "portrait"},
                                      {"imageFileType", "160X160.jpg"}};
            ctx.server.members().put(std::move(record));
            return Context::ok(
                Json::array({Json{{"imageUrl", ctx.server.baseUrl() + path}, {"imageFileType", "160X160.jpg"}}}));
        },
        RouteOptions::memberOnly());

    // /images/portrait/<userId>[v<n>]_<size>.jpg: the member's uploaded picture, else a drawn one.
    server.routePrefix("GET", "/images/portrait/", [](const Context& ctx) {
        std::string name = ctx.path.substr(std::string("/images/portrait/").size());
        std::string id = name.substr(0, name.find_first_of("v_"));
        std::optional<std::pair<std::string, bool>> uploaded;
        if (auto kept = ctx.server.stateRow("portraits", id); kept && kept->is_object() && kept->contains("bytes")) {
            const auto& bin = (*kept)["bytes"].get_binary();
            uploaded = std::make_pair(std::string(bin.begin(), bin.end()), kept->value("png", false));
        }
        if (uploaded) return Reply::text(uploaded->first, uploaded->second ? "image/png" : "image/jpeg");
        auto member = ctx.server.members().record(id);
        if (!member) {
            Reply r = Reply::text("not found");
            r.httpStatus = 404;
            return r;
        }
        PictureJob job;
        job.kind = "a";
        job.width = job.height = 160;
        std::string nick = member->value("nickName", std::string());
        std::string shown = nick.empty() ? member->value("realName", std::string("会员")) : nick;
        // The name's first character, whole (UTF-8 lead byte and its continuations).
        std::size_t end = shown.empty() ? 0 : 1;
        while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) ++end;
        job.title = shown.substr(0, end);
        job.color = 0xA02E2A;
        job.seed = static_cast<std::uint32_t>(std::hash<std::string>{}(id));
        return Reply::text(keptPicture(job), "image/jpeg");
    });

    // Nickname and sex, beside the envelope's fields; each only when sent.
    server.route(
        "POST", "/user/updateUserInfo.action",
        [](const Context& ctx) {
            if (!mineOwnMember(ctx)) return mineRefusal("无权修改其他会员的资料");
            Json record = ctx.server.members().record(ctx.userId).value_or(Json::object());
            if (ctx.request.hasField("nickName")) {
                std::string nick = ctx.field("nickName");
                if (nick.empty()) return mineRefusal("昵称不能为空");
                if (mineNickCount(nick) >= 16) return mineRefusal("昵称长度不能超过15位");
                record["nickName"] = nick;
            }
            if (ctx.request.hasField("sex")) {
                std::string sex = ctx.field("sex");
                if (sex != "0" && sex != "1") return mineRefusal("性别不正确");
                record["gender"] = sex;
            }
            ctx.server.members().put(std::move(record));
            return Context::ok(true);
        },
        RouteOptions::memberOnly());

    // The member's gift insurance: "expiredDay" is the number of days until it ends.
    server.route(
        "POST", "/user/queryMemberInsurance.action",
        [](const Context& ctx) {
            if (!mineOwnMember(ctx)) return mineRefusal("无权查询其他会员的保险");
            if (!ctx.member || !ctx.member->contains("policy") || !(*ctx.member)["policy"].is_object())
                return Context::ok(nullptr);
            Json policy = (*ctx.member)["policy"];
            if (auto days = mineDaysUntil(policy.value("expiredDay", std::string()), ctx.server.now()))
                policy["expiredDay"] = std::to_string(*days);
            return Context::ok(policy);
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
