#include <memory>
#include <mutex>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/redpacket/RedpacketLedger.h"
#include "sandbox/lib/routes/Routes.h"

namespace sandbox {

namespace {

struct LedgerHolder {
    explicit LedgerHolder(Server& server) : ledger(std::make_unique<RedpacketLedger>(server)) {}
    std::mutex mu;                            // one packet operation at a time: balances and shares move together
    std::unique_ptr<RedpacketLedger> ledger;  // opens its tables on first use
};

// A whole number of at most nine digits, else -1.
std::int64_t whole(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(text);
}

// The portal is a Java service: its statuses and numbers stay numbers.
Json portalReply(int status, const std::string& msg, Json data = nullptr) {
    Json j{{"status", status}, {"code", status == 200 ? 0 : status}, {"msg", msg}};
    if (!data.is_null()) j["data"] = std::move(data);
    return j;
}

Json outcomeReply(const RedpacketLedger::Outcome& o) { return portalReply(o.status, o.message, o.data); }

}  // namespace

void registerRedpacketRoutes(Server& server) {
    auto holder = std::make_shared<LedgerHolder>(server);
    auto withLedger = [holder](const std::function<Json(RedpacketLedger&)>& fn) {
        std::lock_guard lock(holder->mu);
        return fn(*holder->ledger);
    };
    // An expired packet's coupons are back with its sender whenever the sender's coupons are read,
    // not only at the next packet operation of anyone.
    server.ledger().beforeCouponsRead([holder](const std::string&) { holder->ledger->payDue(); });
    const std::string base = "/mall/v2/api/red_packet/";

    server.route(
        "POST", base + "check_is_member",
        [](const Context& ctx) {
            if (ctx.field("type") != "1") return Reply(portalReply(300, "参数不正确"));
            const std::string phone = ctx.field("user_name");
            auto record = phone.empty() ? std::nullopt : ctx.server.members().recordByPhone(phone);
            if (!record) return Reply(portalReply(300, "该手机号码还不是会员"));
            if (record->value("userId", Json("")) == Json(ctx.userId))
                return Reply(portalReply(300, "不能给自己发红包"));
            return Reply(portalReply(200, "成功"));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", base + "red_packet_add",
        [withLedger](const Context& ctx) {
            const std::int64_t total = whole(ctx.field("total_amount"));
            const std::string packetType = ctx.field("packet_type");
            const std::string greetings = ctx.field("greetings");
            if (total < 0) return Reply(portalReply(300, "现金券数不正确"));
            if (greetings.size() > 200) return Reply(portalReply(300, "祝福语长度过长，请重新输入！"));
            if (packetType != "1" && packetType != "3") return Reply(portalReply(300, "红包类型不正确"));
            // Only a mobile number addresses a friend; a name names nobody for sure.
            if (packetType == "1" && ctx.field("type") != "1") return Reply(portalReply(300, "请输入对方的手机号码"));
            // A captured send played again makes no second packet.
            if (!ctx.firstSubmission()) return Reply(portalReply(300, "红包已发出，请勿重复提交"));
            return Reply(withLedger([&](RedpacketLedger& l) {
                if (packetType == "1")
                    return outcomeReply(l.sendToFriend(ctx.userId, ctx.field("phone_num"), total, greetings));
                // The sender is the token's member, whatever number the form names.
                return outcomeReply(l.sendGroup(ctx.userId, total, whole(ctx.field("luck_quantity")), greetings));
            }));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", base + "receive_red_packet",
        [withLedger](const Context& ctx) {
            RedpacketLedger* ledger = nullptr;
            RedpacketLedger::Outcome out;
            withLedger([&](RedpacketLedger& l) {
                ledger = &l;
                out = ctx.request.hasField("luck_password")
                          ? l.receiveByPassword(ctx.userId, ctx.field("luck_password"))
                          : l.receiveByCode(ctx.userId, ctx.field("code"));
                return Json();
            });
            // Paid once the packets are let go: the receipt holds the share, and the next packet
            // operation need not wait for the ledger's file.
            ledger->payReceived(out);
            return Reply(outcomeReply(out));
        },
        RouteOptions::memberOnly());

    for (bool sent : {false, true}) {
        server.route(
            "POST", base + (sent ? "send_red_packet_list" : "red_packet_list"),
            [withLedger, sent](const Context& ctx) {
                const std::int64_t page = whole(ctx.field("page"));
                const std::int64_t perPage = whole(ctx.field("num_per_page"));
                if (page < 1 || perPage < 1 || perPage > 50) return Reply(portalReply(300, "参数不正确"));
                return Reply(withLedger([&](RedpacketLedger& l) {
                    return portalReply(200, "成功", l.page(ctx.userId, sent, page, perPage));
                }));
            },
            RouteOptions::memberOnly());
    }

    // What the mine tab's dot follows: the member's packets not opened yet and not expired.
    server.route(
        "POST", base + "red_packet_count",
        [withLedger](const Context& ctx) {
            return Reply(withLedger([&](RedpacketLedger& l) {
                return portalReply(200, "成功", std::to_string(l.waitingFor(ctx.userId)));
            }));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", base + "new_red_packet_detail",
        [withLedger](const Context& ctx) {
            return Reply(
                withLedger([&](RedpacketLedger& l) { return outcomeReply(l.detail(ctx.userId, ctx.field("code"))); }));
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
