/*
 * Runs the mall's after-sale cases, from a member's application to refund, completion or
 * cancellation. A case is one row of cases, with its changing details in a JSON body, joined to
 * its order line and order; its pictures live in case_proofs. Member actions find the case through
 * byCode, check its statuses and write it back with save, while move plays the merchant's and the
 * platform's steps. The pair of case status and line status decides what may happen next, so both
 * must change together. A refund sends money through the refunder, then tries to close the whole
 * child order.
 */
#include "sandbox/lib/mall/AfterSaleCases.h"
#include "sandbox/lib/RequestParsing.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/PictureDrawing.h"

#include "sandbox/lib/mall/Catalogue.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace sandbox {

using Json = nlohmann::ordered_json;

namespace casestatus {

// Gives the text for the case status alone; a status without a label of its own reads as being
// processed.
std::string showText(int status) {
    switch (status) {
        case kCancelled:
            return "已取消";
        case kSubmitted:
            return "待审核";
        case kApproved:
            return "审核通过";
        case kRejected:
            return "审核不通过";
        case kRefundApplied:
            return "退款中";
        case kRefunded:
            return "已退款";
        case kCompleted:
            return "已完成";
        case kServiceStepIn:
            return "平台介入";
        default:
            return "处理中";
    }
}

// The line status alone can't tell a return awaiting review from a case with nothing to send,
// since both hold kLineStays. The first test therefore looks at kind and case status too: kind 1
// or 3 at kSubmitted reads as "send back after approval", while kind 2 falls through to "nothing
// to send back".
std::string lineShowText(int lineStatus, int kind, int status) {
    // A return or an exchange under review: the goods go back once it is approved.
    if (lineStatus == kLineStays && kind != 2 && status == kSubmitted) return "审核通过后寄回";
    switch (lineStatus) {
        case kLineSendBack:
            return "待寄回";
        case kLineSent:
            return "已寄出";
        case kLineReceived:
            return "卖家已收货";
        default:
            return "无需寄回";
    }
}

}  // namespace casestatus

namespace {

constexpr int kCaseMaxPhotos = 5;
// 4u << 20 is 4,194,304 bytes, and the limit holds for each photo, not for all of a case together.
constexpr std::size_t kCaseMaxPhotoBytes = 4u << 20;  // a phone's photo, taken as JPEG of quality 0.5
// The contact as the form's fields hold it (the address book's limits).
constexpr std::size_t kCaseMaxNameBytes = 60;
// Name and address are limited in bytes, so Chinese text at three UTF-8 bytes a character gets 20
// characters of name and 100 of address.
constexpr std::size_t kCaseMaxAddressBytes = 300;
// Counted with memberCharacters rather than in bytes, unlike the contact limits above.
constexpr std::size_t kCaseMaxRemarkChars = 200;
// Codes of the application replies whose contact block the form marks.
constexpr const char* kCaseContactIncomplete = "29901036";
constexpr const char* kCaseMobileInvalid = "29901037";

// Only the pictures' table is created here; the queries below also need cases, order_lines and
// orders in the same database. The name column allows NULL because older tables get it added
// later, and the constructor then fills it.
const char* const kCaseSchema = R"SQL(
CREATE TABLE IF NOT EXISTS case_proofs (
  proof_id INTEGER PRIMARY KEY AUTOINCREMENT,
  case_id INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  deleted INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL,
  name TEXT);
CREATE INDEX IF NOT EXISTS case_proofs_case ON case_proofs (case_id);
)SQL";

// Checks the shape only: eleven ASCII digits starting with 1. Spaces, a +86 prefix or full-width
// digits fail.
bool caseIsMobile(const std::string& s) {
    return s.size() == 11 && s[0] == '1' &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The keys written here are the ones caseContactOf reads back, so a field renamed or added on one
// side must change on the other, or stored contacts lose it without an error.
Json caseContactJson(const CaseContact& c) {
    return Json{{"name", c.name},
                {"mobile", c.mobile},
                {"provinceCode", c.provinceCode},
                {"provinceName", c.provinceName},
                {"cityCode", c.cityCode},
                {"cityName", c.cityName},
                {"regionCode", c.regionCode},
                {"regionName", c.regionName},
                {"address", c.address},
                {"postcode", c.postcode}};
}

// Missing keys become empty strings and a value that is no object gives an empty contact, so a
// case whose body is still '{}' loads. A key holding something other than a string makes value()
// throw.
CaseContact caseContactOf(const Json& j) {
    CaseContact c;
    if (!j.is_object()) return c;
    c.name = j.value("name", "");
    c.mobile = j.value("mobile", "");
    c.provinceCode = j.value("provinceCode", "");
    c.provinceName = j.value("provinceName", "");
    c.cityCode = j.value("cityCode", "");
    c.cityName = j.value("cityName", "");
    c.regionCode = j.value("regionCode", "");
    c.regionName = j.value("regionName", "");
    c.address = j.value("address", "");
    c.postcode = j.value("postcode", "");
    return c;
}

}  // namespace

// Does nothing without a refunder, not even the closing. Freight goes back only when
// closeRefundedWhole reports a closed order that was not shipped and had a delivery charge above
// zero. The goods were refunded under their own keys before, so only the freight is passed here,
// with 0 coupons.
void closeWhenRefundedWhole(MallState& state, const CaseRefunder& refunder, const std::string& childCode) {
    if (!refunder) return;
    auto closed = state.closeRefundedWhole(childCode);
    if (!closed || closed->shipped || closed->delivery <= 0) return;
    // Keyed by the child order: it closes once, and a replay gives nothing twice.
    refunder(freightRefundKey(childCode), childCode, closed->delivery, 0);
}

// The prefix keeps this key apart from a case's own refund key, which starts with RF, so the
// freight and the pieces of one order are refunded independently.
std::string freightRefundKey(const std::string& childCode) { return "YF" + childCode; }

// The callback handed to tables_ upgrades a case_proofs table that lacks the name column. The
// UPDATE runs only when addMissingColumns reports true, and it touches only rows without a name,
// so names already given out stay valid. Each old picture gets 16 random bytes written as 32
// lowercase hex digits.
AfterSaleCases::AfterSaleCases(MallState& state, const Catalogue& catalogue, std::function<std::string()> now)
    : state_(state),
      catalogue_(catalogue),
      now_(std::move(now)),
      tables_(state.database(), kCaseSchema, "after-sale cases", [](sqlite3* db) {
          // Pictures kept before they had names get random ones.
          if (addMissingColumns(db, "case_proofs", {{"name", "TEXT"}}, "after-sale cases"))
              execStateSql(db, "UPDATE case_proofs SET name = lower(hex(randomblob(16))) WHERE name IS NULL",
                           "after-sale cases");
      }) {
    // The empty callback has no work of its own; the call is made so that the tables are set up
    // during construction instead of at the first query.
    state_.withTables(tables_, [](sqlite3*) {});  // at once too, for whoever reads them beside the store
}

// addParcel accepts a parcel only when its name and code both match the same entry here, so
// changing either text also changes what clients must send.
const Json& AfterSaleCases::companies() {
    static const Json list = Json::array({
        {{"deliveryName", "顺丰速运"}, {"deliveryCode", "SF"}, {"url", "https://www.sf-express.com"}},
        {{"deliveryName", "圆通速递"}, {"deliveryCode", "YTO"}, {"url", "https://www.yto.net.cn"}},
        {{"deliveryName", "中通快递"}, {"deliveryCode", "ZTO"}, {"url", "https://www.zto.com"}},
        {{"deliveryName", "申通快递"}, {"deliveryCode", "STO"}, {"url", "https://www.sto.cn"}},
        {{"deliveryName", "韵达快递"}, {"deliveryCode", "YUNDA"}, {"url", "https://www.yundaex.com"}},
        {{"deliveryName", "中国邮政EMS"}, {"deliveryCode", "EMS"}, {"url", "https://www.ems.com.cn"}},
    });
    return list;
}

// Leaves row empty, which is what makes done() false; callers can return the result directly.
CaseOutcome AfterSaleCases::refuse(const std::string& status, const std::string& message,
                                   const std::string& code) const {
    CaseOutcome out;
    out.status = status;
    out.code = code;
    out.message = message;
    return out;
}

// Reads a case whoever owns it and even when it is marked deleted; callers must check memberId and
// deleted themselves. The inner joins mean a case whose order line or order is gone gives nothing,
// just like an unknown id.
std::optional<CaseRow> AfterSaleCases::load(std::int64_t caseId) const {
    std::optional<CaseRow> out;
    state_.withTables(tables_, [&](sqlite3* db) {
        SqlStatement q(
            db,
            "SELECT c.case_id, c.member_id, c.kind, c.status, c.quantity, c.body, c.created_at, l.line_id, "
            "l.product_id, l.product_name, l.sku_id, l.attributes_text, l.picture_base, l.unit_cents, "
            "l.unit_points, l.quantity, o.order_code, o.store_id, o.store_name FROM cases c JOIN order_lines l ON "
            "l.line_id = c.line_id JOIN orders o ON o.order_id = l.order_id WHERE c.case_id = ?");
        q.bind(1, caseId);
        if (!q.step()) return;
        CaseRow r;
        r.caseId = q.integer(0);
        r.memberId = q.text(1);
        // The kind column holds text, as the inserts and list bind it with std::to_string, so it
        // is turned back into a number here.
        r.kind = std::atoi(q.text(2).c_str());
        r.status = static_cast<int>(q.integer(3));
        // Column 4 is the number of pieces in the case, while column 15 further down is the number
        // bought on the order line. A case for 1 piece of a line of 3 has quantity 1 and
        // line.quantity 3.
        r.quantity = q.integer(4);
        // With exceptions turned off, unreadable JSON gives a discarded value that is no object.
        // The block below is then skipped and the case keeps its defaults instead of failing to
        // load.
        Json body = Json::parse(q.text(5), nullptr, false);
        r.createdAt = q.text(6);
        r.line.lineId = q.integer(7);
        r.line.productId = q.text(8);
        r.line.productName = q.text(9);
        r.line.skuId = q.text(10);
        r.line.attributesText = q.text(11);
        r.line.pictureBase = q.text(12);
        r.line.unitAmount = q.integer(13);
        r.line.unitPoints = q.integer(14);
        r.line.quantity = q.integer(15);
        r.orderCode = q.text(16);
        r.storeId = q.text(17);
        r.storeName = q.text(18);
        if (body.is_object()) {
            r.lineStatus = body.value("lineStatus", 0);
            r.remark = body.value("remark", "");
            r.contact = caseContactOf(body.value("contact", Json::object()));
            // A body without the key, such as the '{}' of a fresh insert, falls back to the
            // creation time, which is why createdAt is read before this.
            r.updatedAt = body.value("updatedAt", r.createdAt);
            r.deleted = body.value("deleted", false);
            // The key is present only after a refund that reported amounts, so an empty refund
            // stays distinct from one of zero cents.
            if (const auto refund = body.find("refund"); refund != body.end() && refund->is_object())
                r.refund = CaseRefund{refund->value("wallet", Cents{0}), refund->value("card", Cents{0}),
                                      refund->value("coupons", std::int64_t{0})};
            for (const auto& p : body.value("parcels", Json::array()))
                r.parcels.push_back(CaseParcel{p.value("name", ""), p.value("code", ""), p.value("no", ""),
                                               p.value("freight", Cents{0}), p.value("at", "")});
        }
        // Ordered by id, so the pictures come in the order they were stored.
        SqlStatement p(
            db,
            "SELECT proof_id, created_at, name FROM case_proofs WHERE case_id = ? AND deleted = 0 ORDER BY proof_id");
        p.bind(1, caseId);
        while (p.step()) r.proofs.push_back(CaseProof{p.integer(0), p.text(1), p.text(2)});
        out = std::move(r);
    });
    return out;
}

// Writes the whole body anew from the row, so the row must come from load: a field left at its
// default overwrites what was stored. A new body field must be added both here and in load.
// Pictures are not written; they have their own table. Member, order line, kind and creation time
// stay as first inserted.
void AfterSaleCases::save(const CaseRow& r) {
    Json parcels = Json::array();
    for (const auto& p : r.parcels)
        parcels.push_back({{"name", p.deliveryName},
                           {"code", p.deliveryCode},
                           {"no", p.deliveryNo},
                           {"freight", p.freight},
                           {"at", p.createdAt}});
    Json body{{"lineStatus", r.lineStatus}, {"remark", r.remark},   {"contact", caseContactJson(r.contact)},
              {"updatedAt", r.updatedAt},   {"deleted", r.deleted}, {"parcels", parcels}};
    if (r.refund)
        body["refund"] = {
            {"wallet", r.refund->walletCents}, {"card", r.refund->cardCents}, {"coupons", r.refund->coupons}};
    state_.withTables(tables_, [&](sqlite3* db) {
        // The open column becomes 0 only for a cancelled case. Rejected, refunded and completed
        // cases keep 1, and so does a completed case the member has removed.
        SqlStatement u(db, "UPDATE cases SET status = ?, quantity = ?, open = ?, body = ? WHERE case_id = ?");
        u.bind(1, static_cast<std::int64_t>(r.status))
            .bind(2, r.quantity)
            .bind(3, static_cast<std::int64_t>(r.status == casestatus::kCancelled ? 0 : 1))
            .bind(4, body.dump())
            .bind(5, r.caseId);
        u.step();
    });
}

// Does no checking of its own: the callers test size, format and count first, and the case row
// must already exist to supply the id.
std::int64_t AfterSaleCases::storeProof(std::int64_t caseId, const std::string& bytes) {
    std::int64_t id = 0;
    state_.withTables(tables_, [&](sqlite3* db) {
        SqlStatement i(db, "INSERT INTO case_proofs (case_id, bytes, created_at, name) VALUES (?, ?, ?, ?)");
        i.bind(1, caseId).blob(2, bytes).bind(3, now_()).bind(4, randomHex(16));
        i.step();
        id = sqlite3_last_insert_rowid(db);
    });
    return id;
}

// An empty memberId skips the ownership test, so a caller acting for a member must pass the id. A
// picture of someone else's case gives the same empty result as an unknown name.
std::optional<std::string> AfterSaleCases::proofBytes(const std::string& name, const std::string& memberId) const {
    std::optional<std::string> out;
    if (name.empty()) return out;
    state_.withTables(tables_, [&](sqlite3* db) {
        SqlStatement q(db,
                       "SELECT p.bytes, c.member_id FROM case_proofs p JOIN cases c ON c.case_id = p.case_id "
                       "WHERE p.name = ? AND p.deleted = 0");
        q.bind(1, name);
        if (q.step() && (memberId.empty() || q.text(1) == memberId)) out = q.text(0);
    });
    return out;
}

// The deleted flag lives in the JSON body, where this SQL doesn't look, so the ids are collected
// first and each case is then loaded and dropped if it is marked deleted.
std::vector<CaseRow> AfterSaleCases::list(const std::string& memberId, int kind) const {
    std::vector<std::int64_t> found;
    state_.withTables(tables_, [&](sqlite3* db) {
        SqlStatement q(db, "SELECT case_id FROM cases WHERE member_id = ? AND kind = ? ORDER BY case_id DESC");
        q.bind(1, memberId).bind(2, std::to_string(kind));
        while (q.step()) found.push_back(q.integer(0));
    });
    std::vector<CaseRow> out;
    for (auto id : found)
        if (auto r = load(id); r && !r->deleted) out.push_back(std::move(*r));
    return out;
}

// Turns a code such as RF123 into case id 123. A malformed code, an unknown case, another member's
// case and a deleted one all give nothing, so the member can't tell them apart.
std::optional<CaseRow> AfterSaleCases::byCode(const std::string& memberId, const std::string& code) const {
    if (code.size() < 3 || code.rfind("RF", 0) != 0) return std::nullopt;
    const std::string digits = code.substr(2);
    // Fifteen digits at most always fit std::int64_t, so std::stoll below can't throw for range.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 15)
        return std::nullopt;
    auto r = load(std::stoll(digits));
    if (!r || r->memberId != memberId || r->deleted) return std::nullopt;
    return r;
}

namespace {

// The contact checks both application and update make.
std::optional<CaseOutcome> caseContactRefusal(const CaseContact& c) {
    auto refuse = [](const char* code, const char* message) {
        CaseOutcome out;
        out.status = "400";
        out.code = code;
        out.message = message;
        return out;
    };
    // The region code may be empty, but province, city, name and address may not. This test comes
    // before the mobile one, so a form with both problems is answered with the incomplete code.
    if (c.name.empty() || c.provinceCode.empty() || c.cityCode.empty() || c.address.empty())
        return refuse(kCaseContactIncomplete, "请填写完整的联系人和收货信息");
    if (!caseIsMobile(c.mobile)) return refuse(kCaseMobileInvalid, "联系人手机号码格式不正确");
    if (c.name.size() > kCaseMaxNameBytes || c.address.size() > kCaseMaxAddressBytes ||
        !(c.postcode.empty() || isPostcode(c.postcode)))
        return refuse(kCaseContactIncomplete, "请填写完整的联系人和收货信息");
    // These texts end up in the JSON body, and nlohmann's dump throws on invalid UTF-8, so bad
    // bytes must be refused before save is reached.
    for (const std::string* text : {&c.name, &c.mobile, &c.provinceCode, &c.cityCode, &c.regionCode, &c.address})
        if (!isUtf8(*text)) return refuse(kCaseContactIncomplete, "请填写完整的联系人和收货信息");
    return std::nullopt;
}

// Photos as the form sends them: whole JPEG pictures of a phone's size.
bool casePhotosFit(const std::vector<std::string>& photos) {
    // An empty list passes, which update needs when no new photo is sent; the callers check the
    // count themselves.
    for (const auto& p : photos)
        if (p.size() > kCaseMaxPhotoBytes || !isWholeJpeg(p)) return false;
    return true;
}

}  // namespace

CaseOutcome AfterSaleCases::apply(const std::string& memberId, const CaseRequest& req) {
    // The check of what is left to return and the new case are one step: two applications at once
    // must not both pass it.
    CaseOutcome out;
    state_.inTransaction([&](sqlite3*) { out = applyHeld(memberId, req); });
    return out;
}

// Must run inside the transaction that apply opens. Every refusal comes before the first insert,
// so a refused application writes nothing, and an exception later on leaves no case without its
// photos.
CaseOutcome AfterSaleCases::applyHeld(const std::string& memberId, const CaseRequest& req) {
    auto order = state_.orderOf(memberId, req.orderCode);
    if (!order) return refuse("404", "订单不存在");
    const ChildOrderRow* child = nullptr;
    const OrderLineRow* line = nullptr;
    for (const auto& c : order->children)
        for (const auto& l : c.lines)
            if (std::to_string(l.lineId) == req.orderItemId) {
                child = &c;
                line = &l;
            }
    if (!line) return refuse("404", "订单商品不存在");
    // Kind 2, the quick refund, is only for goods that have not shipped; kinds 1 and 3 need an
    // order that is awaiting receipt or completed. Any other order status refuses all three.
    const bool received = child->status == orderstatus::kAwaitingReceipt || child->status == orderstatus::kCompleted;
    const bool shipping = child->status == orderstatus::kAwaitingShipment;
    if (req.kind < 1 || req.kind > 3) return refuse("400", "请选择售后类型");
    if ((req.kind == 2 && !shipping) || (req.kind != 2 && !received))
        return refuse("409", "该订单当前状态不能申请此类售后");
    // Pieces already taken up by cases are subtracted. With 3 bought and 2 in cases, 1 is left:
    // asking for 2 gives 400, and once none is left the answer is 409 whatever the quantity.
    const std::int64_t returnable = line->quantity - line->casePieces;
    if (returnable <= 0) return refuse("409", "该商品已申请过售后");
    if (req.quantity < 1 || req.quantity > returnable) return refuse("400", "申请数量不正确");
    if (req.remark.empty() || memberCharacters(req.remark) > kCaseMaxRemarkChars)
        return refuse("400", "请输入200字以内的问题描述");
    if (!isUtf8(req.remark)) return refuse("400", "请输入200字以内的问题描述");
    if (req.photos.empty() || req.photos.size() > kCaseMaxPhotos) return refuse("400", "请上传1至5张照片");
    if (!casePhotosFit(req.photos)) return refuse("400", "照片格式不正确");
    if (auto why = caseContactRefusal(req.contact)) return *why;

    const std::string at = now_();
    std::int64_t caseId = 0;
    // The row goes in with an empty body to obtain its id, which the photos and the case code
    // depend on. The remark and contact follow through load and save, so the body is built in one
    // place only.
    state_.withTables(tables_, [&](sqlite3* db) {
        SqlStatement i(
            db,
            "INSERT INTO cases (line_id, member_id, kind, status, quantity, open, body, created_at) VALUES (?, ?, "
            "?, ?, ?, 1, '{}', ?)");
        i.bind(1, line->lineId)
            .bind(2, memberId)
            .bind(3, std::to_string(req.kind))
            .bind(4, static_cast<std::int64_t>(casestatus::kSubmitted))
            .bind(5, req.quantity)
            .bind(6, at);
        i.step();
        caseId = sqlite3_last_insert_rowid(db);
    });
    CaseRow row = *load(caseId);
    row.remark = req.remark;
    row.contact = req.contact;
    row.updatedAt = at;
    save(row);
    for (const auto& p : req.photos) storeProof(caseId, p);
    CaseOutcome out;
    // Loaded again so the outcome carries the pictures just stored, with their ids and names.
    out.row = load(caseId);
    return out;
}

CaseOutcome AfterSaleCases::update(const std::string& memberId, const CaseRequest& req) {
    // The checks and every change they allow are one step: a change that fails half-way leaves nothing.
    CaseOutcome out;
    state_.inTransaction([&](sqlite3*) { out = updateHeld(memberId, req); });
    return out;
}

// Needs update's transaction, since it deletes pictures, adds others and rewrites the case in
// separate statements. As in applyHeld, all refusals come before the first change.
CaseOutcome AfterSaleCases::updateHeld(const std::string& memberId, const CaseRequest& req) {
    auto row = byCode(memberId, req.returnFlowCode);
    if (!row) return refuse("404", "售后单不存在");
    if (row->status != casestatus::kSubmitted) return refuse("409", "售后单当前状态不能修改");
    // An empty id, a kind of 0 or a quantity of 0 means the client left it out. Given values must
    // equal the stored ones, because an update can change only the remark, the contact and the
    // photos.
    if (!req.orderItemId.empty() && req.orderItemId != std::to_string(row->line.lineId))
        return refuse("400", "订单商品不符");
    if (!req.returnFlowDetailId.empty() && req.returnFlowDetailId != row->lineCode())
        return refuse("400", "售后单明细不符");
    if (req.kind != 0 && req.kind != row->kind) return refuse("400", "售后类型不能修改");
    if (req.quantity != 0 && req.quantity != row->quantity) return refuse("400", "申请数量不能修改");
    if (req.remark.empty() || memberCharacters(req.remark) > kCaseMaxRemarkChars)
        return refuse("400", "请输入200字以内的问题描述");
    // Ids must belong to this case's own pictures, and they are all checked before one is deleted.
    for (auto id : req.dropProofs)
        if (std::none_of(row->proofs.begin(), row->proofs.end(), [id](const CaseProof& p) { return p.proofId == id; }))
            return refuse("400", "照片不存在");
    const std::size_t kept = row->proofs.size() - req.dropProofs.size();
    if (!isUtf8(req.remark)) return refuse("400", "请输入200字以内的问题描述");
    if (kept + req.photos.size() < 1 || kept + req.photos.size() > kCaseMaxPhotos)
        return refuse("400", "请上传1至5张照片");
    if (!casePhotosFit(req.photos)) return refuse("400", "照片格式不正确");
    if (auto why = caseContactRefusal(req.contact)) return *why;

    state_.withTables(tables_, [&](sqlite3* db) {
        // A dropped photo is gone: nothing shows it again, so nothing keeps its bytes.
        for (auto id : req.dropProofs) {
            // Matching case_id as well keeps the delete within this case whatever id is bound.
            SqlStatement d(db, "DELETE FROM case_proofs WHERE proof_id = ? AND case_id = ?");
            d.bind(1, id).bind(2, row->caseId);
            d.step();
        }
    });
    for (const auto& p : req.photos) storeProof(row->caseId, p);
    row->remark = req.remark;
    row->contact = req.contact;
    row->updatedAt = now_();
    save(*row);
    CaseOutcome out;
    out.row = load(row->caseId);
    return out;
}

// A submitted case can be cancelled, and so can an approved or rejected one while its goods are
// still to be sent back. Once addParcel has set kLineSent that way is closed. An approved quick
// refund holds kLineStays, so it can't be cancelled either.
CaseOutcome AfterSaleCases::cancel(const std::string& memberId, const std::string& code) {
    auto row = byCode(memberId, code);
    if (!row) return refuse("404", "售后单不存在");
    const bool back = row->lineStatus == casestatus::kLineSendBack;
    const bool allowed = row->status == casestatus::kSubmitted ||
                         ((row->status == casestatus::kApproved || row->status == casestatus::kRejected) && back);
    if (!allowed) return refuse("409", "售后单当前状态不能取消");
    row->status = casestatus::kCancelled;
    row->updatedAt = now_();
    save(*row);
    CaseOutcome out;
    out.row = row;
    return out;
}

// Only sets the flag; the row and its pictures stay in the database. From then on list, byCode and
// move pass over the case, so the member can't reach it again.
CaseOutcome AfterSaleCases::remove(const std::string& memberId, const std::string& code) {
    auto row = byCode(memberId, code);
    if (!row) return refuse("404", "售后单不存在");
    if (row->status != casestatus::kCancelled && row->status != casestatus::kCompleted)
        return refuse("409", "售后单当前状态不能删除");
    row->deleted = true;
    save(*row);
    CaseOutcome out;
    out.row = row;
    return out;
}

// The line code is the case id followed by 1, as CaseRow::lineCode builds it: 1231 loses its last
// digit and becomes RF123. The limit of 16 characters leaves at most the 15 digits byCode accepts.
CaseOutcome AfterSaleCases::addParcel(const std::string& memberId, const std::string& lineCode,
                                      const CaseParcel& parcel) {
    if (lineCode.size() < 2 || lineCode.size() > 16 || lineCode.back() != '1' ||
        !std::all_of(lineCode.begin(), lineCode.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return refuse("404", "售后单不存在");
    auto row = byCode(memberId, "RF" + lineCode.substr(0, lineCode.size() - 1));
    if (!row) return refuse("404", "售后单不存在");
    // Only a line at kLineSendBack qualifies, and success moves it to kLineSent, so a second
    // parcel for the same case is refused.
    const bool allowed = row->lineStatus == casestatus::kLineSendBack &&
                         (row->status == casestatus::kApproved || row->status == casestatus::kRefundApplied ||
                          row->status == casestatus::kRefunded);
    if (!allowed) return refuse("409", "售后单当前状态不能登记快递");
    bool known = false;
    for (const auto& c : companies())
        if (c["deliveryCode"] == parcel.deliveryCode && c["deliveryName"] == parcel.deliveryName) known = true;
    if (!known) return refuse("400", "快递公司不正确");
    if (parcel.deliveryNo.empty() || parcel.deliveryNo.size() > 40) return refuse("400", "快递单号不正确");
    // Copied so that the registration time comes from the sandbox's clock, replacing whatever
    // createdAt the caller filled in.
    CaseParcel p = parcel;
    p.createdAt = now_();
    row->parcels.push_back(p);
    row->lineStatus = casestatus::kLineSent;
    row->updatedAt = p.createdAt;
    save(*row);
    CaseOutcome out;
    out.row = row;
    return out;
}

// With a code, that case is moved whoever owns it; without one, ids are tried from the highest
// down until one fits. Either way the case must pass fits before anything changes, and an unknown
// step fits no case, so it ends as a 409.
CaseOutcome AfterSaleCases::move(const std::optional<std::string>& code, const std::string& step) {
    using namespace casestatus;
    // Which statuses a step starts from.
    auto fits = [&step](const CaseRow& r) {
        if (step == "approve" || step == "refuse") return r.status == kSubmitted;
        if (step == "receive") return r.lineStatus == kLineSent;
        // An approved quick refund has nothing to send back and can be refunded at once. An
        // approved return must first leave kLineSendBack, which happens when its parcel is
        // registered.
        if (step == "refund")
            return r.status == kRefundApplied || (r.status == kApproved && r.lineStatus != kLineSendBack);
        if (step == "complete") return r.status == kRefunded;
        if (step == "service") return r.status == kRejected;
        return false;
    };
    std::optional<CaseRow> row;
    if (code) {
        // Fewer than 18 characters with the RF prefix means at most 15 digits, the same bound as
        // in byCode, which keeps std::stoll in range.
        if (code->rfind("RF", 0) == 0 && code->size() > 2 && code->size() < 18 &&
            std::all_of(code->begin() + 2, code->end(), [](char c) { return c >= '0' && c <= '9'; }))
            row = load(std::stoll(code->substr(2)));
    } else {
        std::vector<std::int64_t> all;
        state_.withTables(tables_, [&](sqlite3* db) {
            SqlStatement q(db, "SELECT case_id FROM cases ORDER BY case_id DESC");
            while (q.step()) all.push_back(q.integer(0));
        });
        for (auto id : all)
            if (auto r = load(id); r && !r->deleted && fits(*r)) {
                row = r;
                break;
            }
    }
    if (!row || row->deleted || !fits(*row)) return refuse("409", "售后单不存在或状态不允许");
    if (step == "approve") {
        row->status = kApproved;
        row->lineStatus = row->kind == 2 ? kLineStays : kLineSendBack;
    } else if (step == "refuse") {
        row->status = kRejected;
        // Goods of kind 1 or 3 get kLineSendBack on refusal too, and cancel relies on that to let
        // the member withdraw a rejected case. A rejected quick refund keeps kLineStays and can't
        // be withdrawn.
        row->lineStatus = row->kind == 2 ? kLineStays : kLineSendBack;
    } else if (step == "receive") {
        row->lineStatus = kLineReceived;
        // An exchange ends here without any refund; other kinds now wait for the "refund" step.
        row->status = row->kind == 3 ? kCompleted : kRefundApplied;
    } else if (step == "refund") {
        // Keyed by the case: a move replayed after a stop gives nothing twice.
        if (refunder_)
            row->refund = refunder_(row->code(), row->orderCode, row->line.unitAmount * row->quantity,
                                    row->line.unitPoints * row->quantity);
        // The status changes even when there is no refunder or it gave nothing back; the empty
        // refund field then shows that no amounts were reported. The amount covers the case's
        // pieces, not the whole line: 2 pieces at 1250 cents give 2500.
        row->status = kRefunded;
    } else if (step == "complete") {
        row->status = kCompleted;
    } else if (step == "service") {
        row->status = kServiceStepIn;
    }
    row->updatedAt = now_();
    save(*row);
    // Comes after save, so the refunded status is already stored when the order is checked for
    // pieces that have not gone back.
    if (step == "refund") closeWhenRefundedWhole(state_, refunder_, row->orderCode);
    CaseOutcome out;
    out.row = row;
    return out;
}

}  // namespace sandbox
