/*
 * Keeps a member's return and exchange cases: opens them, takes the parcel number, moves them from
 * status to status and renders them as JSON. A case is one portal_returns row, holding the member,
 * the line id and a JSON body, while photos sit in their own table and the body holds just their
 * URLs. The order line is not copied into the row but read from the order on each load. Methods
 * that change a stored case load it, alter the copy and save it, so nothing counts until save.
 * Type 1 is a return that ends in a refund at status 8; type 2 is an exchange that gets a new
 * order at status 3, 4 or 5.
 */
#include "sandbox/lib/mall/PortalReturns.h"
#include "sandbox/lib/RequestParsing.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/PictureDrawing.h"

#include "sandbox/lib/mall/AfterSaleCases.h"
#include "sandbox/lib/mall/Catalogue.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace sandbox {

namespace {
// The portal's key for a line's chosen attributes: its list key, singular.
const std::string& lineAttributesKey() {
    // Built once, on the first call: dropping the last letter of "specifications" gives
    // "specification". The result is static, so the returned reference stays valid.
    static const std::string key = [] {
        std::string list = "specifications";
        list.pop_back();
        return list;
    }();
    return key;
}
}  // namespace

using Json = nlohmann::ordered_json;

namespace {

// These limits are inclusive: three photos pass and a fourth is refused, and a photo of exactly
// 4194304 bytes passes. The description limit counts characters, not bytes, since a Chinese
// character takes three bytes in UTF-8.
constexpr std::size_t kReturnMaxPhotos = 3;
constexpr std::size_t kReturnMaxPhotoBytes = 4u << 20;
constexpr std::size_t kReturnMaxDescChars = 200;

// Strips ASCII blanks at both ends; text that is all blank gives an empty string. For "  ab " the
// first kept index is 2 and the last is 3, so two characters remain.
std::string returnTrimmed(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// IF NOT EXISTS leaves an older table as it is, so a column added here must also go into the
// addMissingColumns list in the constructor.
const char* const kPhotoSchema = R"SQL(
CREATE TABLE IF NOT EXISTS portal_return_photos (
  photo_id INTEGER PRIMARY KEY AUTOINCREMENT,
  bytes BLOB NOT NULL,
  name TEXT,
  member_id TEXT);
)SQL";

// A case's stored body: everything but its id, member and line id.
Json returnBody(const PortalReturn& r) {
    // The keys must match those load reads, because a renamed key would silently come back as its
    // default.
    Json body{{"type", r.type},
              {"status", r.status},
              {"quantity", r.quantity},
              {"desc", r.desc},
              {"remark", r.remark},
              {"photos", r.photos},
              {"invoiceNo", r.invoiceNo},
              {"expressCompany", r.expressCompany},
              {"expressCode", r.expressCode},
              {"shipTime", r.shipTime},
              {"created", r.created},
              {"exchangeOrderId", r.exchangeOrderId},
              {"exchangeOrderCode", r.exchangeOrderCode},
              {"orderId", r.orderId},
              {"orderCode", r.orderCode},
              {"storeName", r.storeName},
              {"address", r.address}};
    // The key is left out when there was no refund, so load can tell "not refunded" from a refund
    // of zero.
    if (r.refund)
        body["refund"] = {
            {"wallet", r.refund->walletCents}, {"card", r.refund->cardCents}, {"coupons", r.refund->coupons}};
    return body;
}

}  // namespace

// When the upgrade adds columns, old photo rows get a random name but their member_id stays NULL.
// photoBytes then returns them only to a call with an empty memberId.
PortalReturns::PortalReturns(MallState& state, const Catalogue& catalogue, std::function<double()> now)
    : state_(state),
      catalogue_(catalogue),
      now_(std::move(now)),
      tables_(state.database(), kPhotoSchema, "portal returns", [](sqlite3* db) {
          // Photos kept before they were served by a random name to their member only get a name.
          if (addMissingColumns(db, "portal_return_photos", {{"name", "TEXT"}, {"member_id", "TEXT"}},
                                "portal returns"))
              execStateSql(db, "UPDATE portal_return_photos SET name = lower(hex(randomblob(16))) WHERE name IS NULL",
                           "portal returns");
      }) {
    state_.withTables(tables_, [](sqlite3*) {});  // at once too, for whoever reads them beside the store
}

// The row is left unset, so a refused outcome carries just the status and message.
PortalReturnOutcome PortalReturns::refuse(int status, const std::string& message) const {
    PortalReturnOutcome out;
    out.status = status;
    out.message = message;
    return out;
}

// Works in two steps: the row and its body first, then the order line through the stored member
// and order code. A missing row and an unreadable body both give nullopt.
std::optional<PortalReturn> PortalReturns::load(std::int64_t returnId) const {
    std::optional<PortalReturn> out;
    std::int64_t lineId = 0;
    state_.withTables(tables_, [&](sqlite3* db) {
        SqlStatement q(db, "SELECT member_id, line_id, body FROM portal_returns WHERE return_id = ?");
        q.bind(1, returnId);
        if (!q.step()) return;
        PortalReturn r;
        r.returnId = returnId;
        r.memberId = q.text(0);
        lineId = q.integer(1);
        // With false as the last argument a parse error yields a discarded value instead of an
        // exception, and the object test below rejects it.
        Json b = Json::parse(q.text(2), nullptr, false);
        if (!b.is_object()) return;
        // The defaults cover keys that are absent from the body. A key whose value cannot be
        // converted to the expected type still throws.
        r.type = b.value("type", 0);
        r.status = b.value("status", 0);
        r.quantity = b.value("quantity", std::int64_t{0});
        r.desc = b.value("desc", "");
        r.remark = b.value("remark", "");
        for (const auto& p : b.value("photos", Json::array())) r.photos.push_back(p.get<std::string>());
        r.invoiceNo = b.value("invoiceNo", "");
        r.expressCompany = b.value("expressCompany", "");
        r.expressCode = b.value("expressCode", "");
        r.shipTime = b.value("shipTime", 0.0);
        r.created = b.value("created", 0.0);
        r.exchangeOrderId = b.value("exchangeOrderId", "");
        r.exchangeOrderCode = b.value("exchangeOrderCode", "");
        r.orderId = b.value("orderId", "");
        r.orderCode = b.value("orderCode", "");
        r.storeName = b.value("storeName", "");
        r.address = b.value("address", Json::object());
        if (const auto refund = b.find("refund"); refund != b.end() && refund->is_object())
            r.refund = CaseRefund{refund->value("wallet", Cents{0}), refund->value("card", Cents{0}),
                                  refund->value("coupons", std::int64_t{0})};
        out = r;
    });
    // If the order or the line is not found, the case is still returned, with line left at its
    // default values.
    if (!out) return out;
    // The line as the order keeps it now.
    if (auto order = state_.orderOf(out->memberId, out->orderCode))
        for (const auto& child : order->children)
            for (const auto& line : child.lines)
                if (line.lineId == lineId) out->line = line;
    return out;
}

// A returnId of 0 means a new case. An update rewrites just the body, so changes to memberId or to
// the line are not stored.
void PortalReturns::save(PortalReturn& r) {
    const std::string body = returnBody(r).dump();
    state_.withTables(tables_, [&](sqlite3* db) {
        if (r.returnId == 0) {
            SqlStatement i(db, "INSERT INTO portal_returns (member_id, line_id, body) VALUES (?, ?, ?)");
            i.bind(1, r.memberId).bind(2, r.line.lineId).bind(3, body).step();
            // SQLite keeps the last row id per connection, so it must be read before another
            // insert runs on this one.
            r.returnId = sqlite3_last_insert_rowid(db);
        } else {
            SqlStatement u(db, "UPDATE portal_returns SET body = ? WHERE return_id = ?");
            u.bind(1, body).bind(2, r.returnId).step();
        }
    });
}

PortalReturnOutcome PortalReturns::apply(const std::string& memberId, const std::string& orderId, int type,
                                         const std::string& lineId, std::int64_t quantity, const std::string& desc,
                                         const std::vector<std::string>& photos) {
    // The one-open-case check and the new case are one step: two applications at once must not both
    // pass it.
    PortalReturnOutcome out;
    // A refusal is a normal return, not an exception, so it does not by itself undo anything.
    // applyHeld therefore finishes all its checks before its first write.
    state_.inTransaction([&](sqlite3*) { out = applyHeld(memberId, orderId, type, lineId, quantity, desc, photos); });
    return out;
}

// Must run inside the transaction that apply opens. The checks go from order to line, type,
// status, open case, quantity, description and photos, and the first to fail decides the answer.
// For a line of 5 pieces with casePieces 2, quantities 1 to 3 are accepted.
PortalReturnOutcome PortalReturns::applyHeld(const std::string& memberId, const std::string& orderId, int type,
                                             const std::string& lineId, std::int64_t quantity, const std::string& desc,
                                             const std::vector<std::string>& photos) {
    if (orderId.empty()) return refuse(400, "订单号不能为空");
    // The order and line must be the member's own.
    std::optional<OrderRow> order;
    // orderId may name the whole order or one of its child orders. The match is copied because
    // child and line below point into it after this loop has ended.
    for (const auto& o : state_.orders(memberId)) {
        bool match = std::to_string(o.orderId) == orderId;
        for (const auto& c : o.children) match = match || std::to_string(c.orderId) == orderId;
        if (match) order = o;
    }
    if (!order) return refuse(404, "订单不存在");
    // The line must belong to what orderId names. If order 10 has children 11 and 12, "10" admits
    // lines of both, while "11" with a line of 12 gives 404.
    const ChildOrderRow* child = nullptr;
    const OrderLineRow* line = nullptr;
    for (const auto& c : order->children)
        for (const auto& l : c.lines)
            if (std::to_string(l.lineId) == lineId &&
                (std::to_string(order->orderId) == orderId || std::to_string(c.orderId) == orderId)) {
                child = &c;
                line = &l;
            }
    if (!line) return refuse(404, "订单商品不存在");
    if (type != 1 && type != 2) return refuse(400, "请选择服务类型");
    if (child->status != orderstatus::kAwaitingReceipt && child->status != orderstatus::kCompleted)
        return refuse(409, "该订单当前状态不能申请退换货");
    // One open case per line: a refused, finished or refunded one no longer counts.
    if (line->portalReturnOpen) return refuse(409, "该商品已申请过退换货");
    // Pieces already named by an open after-sale case or an earlier return cannot come back again.
    if (quantity < 1 || quantity > line->quantity - line->casePieces) return refuse(400, "退换货数量不正确");
    // Only the blank test uses the trimmed text. The length test and the stored description use
    // the text as sent, so surrounding blanks count towards the limit.
    if (returnTrimmed(desc).empty() || memberCharacters(desc) > kReturnMaxDescChars)
        return refuse(400, "请输入200字以内的问题描述");
    if (photos.size() > kReturnMaxPhotos) return refuse(400, "最多上传3张照片");
    // The size is tested first, so an oversized upload is never decoded. One bad photo refuses the
    // whole application before any is stored.
    for (const auto& p : photos)
        if (p.size() > kReturnMaxPhotoBytes || !isWholeJpeg(p)) return refuse(400, "照片格式不正确");

    PortalReturn r;
    r.memberId = memberId;
    r.type = type;
    r.status = 0;
    r.quantity = quantity;
    r.desc = desc;
    r.created = now_();
    r.line = *line;
    // These come from the child order even when the request named the whole order. load and move
    // later look the order up by this code.
    r.orderId = std::to_string(child->orderId);
    r.orderCode = child->orderCode;
    r.storeName = child->storeName;
    // The store or its record may be absent, and then the default phone number is used. The
    // finished address is saved in the body, so later changes to the store do not alter this case.
    const MallStore* store = catalogue_.store(child->storeId);
    std::string tel = store && store->record ? store->record->value("storePhone", "") : "";
    r.address = Json{{"name", child->storeName + "售后部"},
                     {"tel", tel.empty() ? "4008880000" : tel},
                     {"address", "广东省深圳市龙岗区坂田街道五和大道88号" + child->storeName + "售后仓"}};
    for (const auto& p : photos) {
        const std::string name = randomHex(16);
        state_.withTables(tables_, [&](sqlite3* db) {
            SqlStatement i(db, "INSERT INTO portal_return_photos (bytes, name, member_id) VALUES (?, ?, ?)");
            i.blob(1, p).bind(2, name).bind(3, memberId).step();
        });
        // The URL keeps a placeholder for the host, and json passes it through Catalogue::resolve
        // with the caller's base. The name column holds the bare name, without the path or ".jpg",
        // and photoBytes searches by that.
        r.photos.push_back("{sandbox}/portal/returns/photo/" + name + ".jpg");
    }
    // save fills in returnId, so it must come before the row is copied into the outcome.
    save(r);
    PortalReturnOutcome out;
    out.row = r;
    return out;
}

std::optional<PortalReturn> PortalReturns::byId(const std::string& memberId, const std::string& returnId) const {
    // At most 12 digits and nothing else, so std::stoll below can neither throw nor overflow.
    if (returnId.empty() || returnId.size() > 12 ||
        !std::all_of(returnId.begin(), returnId.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    auto r = load(std::stoll(returnId));
    // Another member's case gives the same answer as one that does not exist.
    if (!r || r->memberId != memberId) return std::nullopt;
    return r;
}

// Accepts the parcel only at status 1 and moves the case to 6. apply opens cases at 0, so move
// must have set 1 first, and sending the form a second time gives 409.
PortalReturnOutcome PortalReturns::sended(const std::string& memberId, const std::string& returnId,
                                          const std::string& expressCode, const std::string& invoiceNo) {
    auto r = byId(memberId, returnId);
    if (!r) return refuse(404, "退货单不存在");
    if (r->status != 1) return refuse(409, "当前状态不能提交快递信息");
    // The company name is looked up from the code, never taken from the request. An unknown code
    // leaves it empty and is refused below.
    std::string name;
    for (const auto& c : AfterSaleCases::companies())
        if (c.value("deliveryCode", "") == expressCode) name = c.value("deliveryName", "");
    if (name.empty()) return refuse(400, "请选择快递公司");
    const std::string number = returnTrimmed(invoiceNo);
    // The limit of 40 is in bytes and applies after trimming.
    if (number.empty() || number.size() > 40) return refuse(400, "请输入正确的快递单号");
    r->expressCode = expressCode;
    r->expressCompany = name;
    r->invoiceNo = number;
    r->shipTime = now_();
    r->status = 6;
    save(*r);
    PortalReturnOutcome out;
    out.row = r;
    return out;
}

// Takes the case by id alone and sets the status as given, so the caller decides who may move it
// and where. For a refund, unitAmount 1500 with quantity 2 asks the refunder for 3000, and the
// points are multiplied the same way.
PortalReturnOutcome PortalReturns::move(std::int64_t returnId, int status, const std::string& remark) {
    auto r = load(returnId);
    if (!r) return refuse(404, "退货单不存在");
    // A return refunded gives back its line's share once, keyed by the case.
    if (r->type == 1 && status == 8 && refunder_)
        if (auto back =
                refunder_(r->code(), r->orderCode, r->line.unitAmount * r->quantity, r->line.unitPoints * r->quantity))
            r->refund = back;
    // The status changes even when the refunder returned nothing, and refund then stays as it was
    // loaded.
    r->status = status;
    // An empty remark keeps the earlier one.
    if (!remark.empty()) r->remark = remark;
    // An exchange under way has its new order: the same goods, sent by the store.
    if (r->type == 2 && (status == 3 || status == 4 || status == 5) && r->exchangeOrderId.empty()) {
        // The first successful pass stores exchangeOrderId, so going from 3 to 4 to 5 places one
        // order, not three. If the order, child, store or its major option is not found, the case
        // moves on without a new order.
        auto order = state_.orderOf(r->memberId, r->orderCode);
        const ChildOrderRow* child = order ? order->child(r->orderCode) : nullptr;
        const MallStore* store = child ? catalogue_.store(child->storeId) : nullptr;
        if (store && store->majorOption()) {
            auto priced = state_.price(
                {{store->storeId, store->majorOption()->id, std::string("换货订单"), {{r->line.skuId, r->quantity}}}});
            // A pricing refusal leaves exchangeOrderId empty, so a later move to 3, 4 or 5 tries
            // again.
            if (priced.refusal.empty()) {
                // The new order goes to the delivery address of the original one.
                auto placed = state_.place(r->memberId, priced, order->address);
                state_.markPaid(placed.orderCode);
                if (status == 5) state_.ship(placed.orderCode);
                r->exchangeOrderId = std::to_string(placed.orderId);
                r->exchangeOrderCode = placed.orderCode;
            }
        }
    }
    save(*r);
    // This call gets the order code but not the case, so the refunded status has to be saved
    // before it.
    if (r->type == 1 && status == 8) closeWhenRefundedWhole(state_, refunder_, r->orderCode);
    PortalReturnOutcome out;
    out.row = r;
    return out;
}

// An empty memberId skips the ownership test, so a caller acting for a member must pass that
// member's id.
std::optional<std::string> PortalReturns::photoBytes(const std::string& name, const std::string& memberId) const {
    std::optional<std::string> out;
    if (name.empty()) return out;
    state_.withTables(tables_, [&](sqlite3* db) {
        SqlStatement q(db, "SELECT bytes, member_id FROM portal_return_photos WHERE name = ?");
        q.bind(1, name);
        if (q.step() && (memberId.empty() || q.optText(1).value_or("") == memberId)) out = q.text(0);
    });
    return out;
}

// Builds the portal's view of a case, with picture and photo URLs resolved against base.
Json PortalReturns::json(const PortalReturn& r, const std::string& base) const {
    Json attachments = Json::array();
    for (const auto& p : r.photos)
        attachments.push_back({{"thumb", Catalogue::resolve(Json(p), base).get<std::string>()}});
    const std::string picture = Catalogue::resolve(Json(r.line.pictureBase), base).get<std::string>();
    // The price is for one piece, and the quantity is the number being returned, not the number
    // ordered.
    Json goods{{"rec_id", std::to_string(r.line.lineId)},
               {"goods_id", r.line.productId},
               {"goods_name", r.line.productName},
               {"goods_image", picture + "_300X300.jpg"},
               {"middle_goods_image", picture + "_160X160.jpg"},
               {lineAttributesKey(), r.line.attributesText},
               {"price", moneyText(r.line.unitAmount)},
               {"points", std::to_string(r.line.unitPoints)},
               {"quantity", std::to_string(r.quantity)}};
    // The portal is a service of its own: its numbers stay numbers.
    Json j{{"rec_id", std::to_string(r.returnId)},
           {"return_sn", r.code()},
           {"buyer_id", r.memberId},
           {"seller_user_name", r.storeName},
           {"refund_type", r.type},
           {"refund_desc", r.desc},
           {"refund_status", r.status},
           {"attachments", attachments},
           {"invoice_no", r.invoiceNo},
           {"express_company", r.expressCompany},
           {"ship_time", r.shipTime},
           {"seller_express_company", ""},
           {"seller_invoice_no", ""},
           {"seller_ship_time", ""},
           {"buyer_confirm_time", ""},
           {"created", r.created},
           {"return_to", r.address.value("address", "")},
           {"return_to_tel", r.address.value("tel", "")},
           {"return_to_name", r.address.value("name", "")},
           {"exchange_order_id", r.exchangeOrderId},
           {"exchange_order_sn", r.exchangeOrderCode},
           {"refund_remark", r.status == 8 ? "已原路退回" : ""},
           {"remark", r.remark},
           {"order_id", r.orderId},
           {"order_sn", r.orderCode},
           {"goods_info", Json::array({goods})}};
    // The two keys exist only once a refund is recorded, while refund_remark above depends on
    // status 8 alone. Wallet 1200 and card 300 are shown as one amount of 1500 cents, and coupons
    // are reported as points.
    if (r.refund) {
        j["refund_amount"] = moneyText(r.refund->walletCents + r.refund->cardCents);
        j["refund_points"] = r.refund->coupons;
    }
    return j;
}

}  // namespace sandbox
