/*
 * Serves the member's after-sale requests over HTTP and turns stored cases into the JSON the
 * client reads. Handlers turn form fields into plain values, pass them with the user's id to one
 * shared AfterSaleCases object, and shape its rows or its refusal into a reply. That object and
 * the region index are built on first use, not at registration. Applying and updating share one
 * form reader, which replaces the client's region names with names looked up by code. Handlers
 * keep a reference to the server, so it has to outlive its routes.
 */
#include "sandbox/lib/OnFirstUse.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/mall/AfterSaleCases.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/routes/Routes.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace sandbox {

namespace {

// Region names and parents by id, from the address picker's tree.
struct CaseRegion {
    // The parent is the id of the enclosing node, and is empty for a region at the top of the
    // tree.
    std::string name, parent;
    // Depth in the tree counted from 1, so 0 means the entry was never filled.
    int level = 0;
};
using CaseRegions = std::map<std::string, CaseRegion>;

// Flattens the tree depth first, writing each node before its children and passing its id down as
// their parent. An id that occurs twice keeps the place visited last.
void caseIndexRegions(const Json& nodes, const std::string& parent, int level, CaseRegions& out) {
    // Ends the recursion quietly when a node's children are null or otherwise not a list.
    if (!nodes.is_array()) return;
    for (const auto& n : nodes) {
        std::string id = n.value("regionId", std::string());
        out[id] = CaseRegion{n.value("regionName", std::string()), parent, level};
        if (n.contains("children")) caseIndexRegions(n["children"], id, level + 1, out);
    }
}

// Beijing time of the sandbox's clock, as the club's servers write times.
std::string caseTime(const Server& server) {
    // Shifting by eight hours and then reading the result as UTC gives the same text whatever time
    // zone the host runs in. An instant of 16:30 UTC comes out as 00:30 on the next day.
    std::time_t t = static_cast<std::time_t>(std::floor(server.now())) + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// Turns an outcome that is not done into a failure reply. The extra code is set only when the
// outcome has one, so an empty code never reaches the client.
Json caseRefuse(const CaseOutcome& out) {
    Json reply = Context::fail(out.status, out.message);
    if (!out.code.empty()) reply["code"] = out.code;
    return reply;
}

// Covers the same three kinds the list route accepts, in order a return, a quick refund and an
// exchange. Any other number gives an empty name, not an error.
std::string caseKindName(int kind) {
    switch (kind) {
        case 1:
            return "退货";
        case 2:
            return "闪电退";
        case 3:
            return "换货";
        default:
            return "";
    }
}

// A case holds a single order line, so the detail list in the result always has one element. The
// line's code is repeated in every parcel and proof, which lets the client tie them back to it.
// The base is the server's address, put in front of the proof pictures.
Json caseJson(const CaseRow& r, const Json& member, const std::string& base) {
    const std::string picture = Catalogue::resolve(Json(r.line.pictureBase), base).get<std::string>();
    Json parcels = Json::array();
    for (const auto& p : r.parcels)
        parcels.push_back({{"returnFlowDetailId", r.lineCode()},
                           {"deliveryName", p.deliveryName},
                           {"deliveryCode", p.deliveryCode},
                           {"deliveryNo", p.deliveryNo},
                           {"freightFee", moneyText(p.freight)},
                           {"createTime", p.createdAt}});
    Json proofs = Json::array();
    for (const auto& p : r.proofs)
        proofs.push_back({{"returnProofId", std::to_string(p.proofId)},
                          {"returnFlowDetailId", r.lineCode()},
                          {"imageUrl", base + "/afterSeller/proof/" + p.name + ".jpg"},
                          {"createTime", p.createdAt}});
    // The returned amount: the lines' value, or once refunded what went back to the payer.
    const Cents returnedCents = r.refund ? r.refund->walletCents + r.refund->cardCents : r.line.unitAmount * r.quantity;
    // Coupons follow the same switch as the money. Two pieces at 30 points each show 60 until a
    // refund exists, and from then on the number recorded in the refund.
    const std::int64_t returnedCoupons = r.refund ? r.refund->coupons : r.line.unitPoints * r.quantity;
    // Amounts, points and quantity go out as text, while the status keeps its stored type. The
    // shown status name depends on the line's status, the kind and the case's status together.
    Json line{{"returnFlowDetailId", r.lineCode()},
              {"orderItemId", std::to_string(r.line.lineId)},
              {"productCode", r.line.productId},
              {"productName", r.line.productName},
              {"storeName", r.storeName},
              {"specifications", r.line.attributesText},
              {"thumbnailPicUrl", picture + "_160X160.jpg"},
              {"salePrice", moneyText(returnedCents)},
              {"point", std::to_string(returnedCoupons)},
              {"quantity", std::to_string(r.quantity)},
              {"status", r.lineStatus},
              {"statusShowName", casestatus::lineShowText(r.lineStatus, r.kind, r.status)},
              {"remark", r.remark},
              {"createTime", r.createdAt},
              {"mallReturnDeliveryPOList", parcels},
              {"mallReturnProofPOList", proofs}};
    // The member record supplies just the buyer's name, which is empty if the record has none. The
    // member's id fills both buyer and creator, and the store fills both store and supplier.
    Json c{{"returnFlowCode", r.code()},
           {"orderCode", r.orderCode},
           {"status", r.status},
           {"statusShowName", casestatus::showText(r.status)},
           {"buyerId", r.memberId},
           {"buyerName", member.value("realName", std::string())},
           {"contactName", r.contact.name},
           {"contactMobile", r.contact.mobile},
           {"contactProvinceCode", r.contact.provinceCode},
           {"contactProvinceName", r.contact.provinceName},
           {"contactCityCode", r.contact.cityCode},
           {"contactCityName", r.contact.cityName},
           {"contactRegionCode", r.contact.regionCode},
           {"contactRegionName", r.contact.regionName},
           {"contactAddress", r.contact.address},
           {"contactPostcode", r.contact.postcode},
           {"creator", r.memberId},
           {"createTime", r.createdAt},
           {"updateTime", r.updatedAt},
           {"storeCode", r.storeId},
           {"storeName", r.storeName},
           {"supplierCode", r.storeId},
           {"supplierName", r.storeName},
           {"operationType", r.kind},
           {"operationTypeName", caseKindName(r.kind)},
           {"receiverContactMobile", "4008880000"},
           {"mallReturnFlowDetailDTOList", Json::array({line})}};
    // These fields are absent, not zero, until the case has a refund. The amount is the sum of the
    // wallet and card parts, and coupons are reported apart from it.
    if (r.refund) {
        c["refundAmount"] = moneyText(returnedCents);
        c["refundWalletAmount"] = moneyText(r.refund->walletCents);
        c["refundCardAmount"] = moneyText(r.refund->cardCents);
        c["refundPoint"] = std::to_string(r.refund->coupons);
    }
    return c;
}

// What a line offers for after-sale now, from its child order's status and its open cases.
Json returnableLineJson(const ChildOrderRow& child, const OrderLineRow& line, const std::string& base) {
    const int s = child.status;
    const bool received = s == orderstatus::kAwaitingReceipt || s == orderstatus::kCompleted;
    const bool shipping = s == orderstatus::kAwaitingShipment;
    // Pieces already tied up in cases are taken off the ordered quantity: 3 ordered with 2 in
    // cases leaves 1. The lower bound keeps the result from going negative, and a child order in
    // any other status offers 0.
    const std::int64_t returnable =
        received || shipping ? std::max<std::int64_t>(0, line.quantity - line.casePieces) : 0;
    const std::string picture = Catalogue::resolve(Json(line.pictureBase), base).get<std::string>();
    // The flags split by status. Before shipment only the light return is offered, and once the
    // goods are on their way or received, only return and exchange are. The general after-sale
    // flag is true in both situations, and all four are false when nothing is left to return.
    return Json{{"businessType", "01"},
                {"orderItemId", std::to_string(line.lineId)},
                {"orderId", std::to_string(child.orderId)},
                {"price", moneyText(line.unitAmount)},
                {"points", std::to_string(line.unitPoints)},
                {"productId", line.productId},
                {"productCode", line.productId},
                {"productName", line.productName},
                {"productSKUCode", line.skuId},
                {"specifications", line.attributesText},
                {"thumbnailPicUrl", picture + "_160X160.jpg"},
                {"isCanApplyReturn", received && returnable > 0},
                {"isCanApplyAfterSale", returnable > 0},
                {"isCanApplyExchange", received && returnable > 0},
                {"isCanApplyLightReturn", shipping && returnable > 0},
                {"returnableQuantity", std::to_string(returnable)},
                {"quantity", std::to_string(line.quantity)}};
}

// Shared by the handlers through a shared_ptr. The mutex covers the creation of the object, not
// the calls made on it afterwards.
struct CaseHolder {
    std::mutex mu;
    std::unique_ptr<AfterSaleCases> cases;
};

// Accepts plain digits only, so a sign, a space or an empty text gives the fallback, while "007"
// gives 7. The limit of nine digits keeps the value at or below 999999999, which cannot make stoll
// throw and also fits the casts to int made by callers.
std::int64_t caseWholeNumber(const std::string& text, std::int64_t fallback) {
    if (text.empty() || text.size() > 9) return fallback;
    for (char c : text)
        if (c < '0' || c > '9') return fallback;
    return std::stoll(text);
}

// The application or update as sent: form fields, the detail list's JSON text and the photo parts.
// The region names come from the codes, never from the client.
CaseRequest caseRequestOf(const Context& ctx, const CaseRegions& regions) {
    CaseRequest req;
    req.orderCode = ctx.field("orderCode");
    req.returnFlowCode = ctx.field("returnFlowCode");
    // A missing or malformed kind becomes 0, which is none of the known kinds.
    req.kind = static_cast<int>(caseWholeNumber(ctx.field("operationType"), 0));
    req.contact.name = ctx.field("contactName");
    req.contact.mobile = ctx.field("contactMobile");
    req.contact.provinceCode = ctx.field("contactProvinceCode");
    req.contact.cityCode = ctx.field("contactCityCode");
    req.contact.regionCode = ctx.field("contactRegionCode");
    req.contact.address = ctx.field("contactAddress");
    req.contact.postcode = ctx.field("contactPostCode");
    // Gives a name only if the id sits at the expected depth and directly under the expected
    // parent. An empty result stands for every kind of mismatch.
    auto named = [&regions](const std::string& id, const std::string& parent, int level) -> std::string {
        auto it = regions.find(id);
        if (it == regions.end() || it->second.level != level || it->second.parent != parent) return {};
        return it->second.name;
    };
    // All three lookups run before any code is cleared, because the city is checked against the
    // province code as sent and the district against the city code as sent.
    req.contact.provinceName = named(req.contact.provinceCode, "", 1);
    req.contact.cityName = named(req.contact.cityCode, req.contact.provinceCode, 2);
    req.contact.regionName = named(req.contact.regionCode, req.contact.cityCode, 3);
    // A code the tree does not know (or that hangs under another parent) counts as missing.
    if (req.contact.provinceName.empty()) req.contact.provinceCode.clear();
    if (req.contact.cityName.empty()) req.contact.cityCode.clear();
    // Each check looks just one step up. A district that belongs to the sent city therefore keeps
    // its code and name even when that city was cleared for not fitting the province.
    if (req.contact.regionName.empty()) req.contact.regionCode.clear();

    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // array, so the line's fields then keep their defaults.
    Json lines = Json::parse(ctx.field("mallReturnFlowDetailPOList"), nullptr, false);
    // Exactly one line is read. An empty list, or one with two lines, is treated like a missing
    // one.
    if (lines.is_array() && lines.size() == 1 && lines[0].is_object()) {
        const Json& l = lines[0];
        // Reads text values only. A quantity sent as the JSON number 2 reads as empty and becomes
        // 0, while "2" becomes 2.
        auto text = [&l](const char* key) {
            auto it = l.find(key);
            return it != l.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        req.orderItemId = text("orderItemId");
        req.quantity = caseWholeNumber(text("quantity"), 0);
        req.remark = text("remark");
        req.returnFlowDetailId = text("returnFlowDetailId");
    }
    // Splits the comma-separated ids by hand. "12,,7" gives 12, -1 and 7, since an empty or
    // non-numeric piece becomes -1, and a trailing comma adds nothing.
    const std::string drop = ctx.field("delProofId");
    for (std::size_t at = 0; at < drop.size();) {
        std::size_t comma = drop.find(',', at);
        if (comma == std::string::npos) comma = drop.size();
        std::int64_t id = caseWholeNumber(drop.substr(at, comma - at), -1);
        // A photo named twice is dropped once, and counted once against the photos kept.
        if (std::find(req.dropProofs.begin(), req.dropProofs.end(), id) == req.dropProofs.end())
            req.dropProofs.push_back(id);
        // After the last piece the comma position equals the length, so this step moves past the
        // end and stops the loop.
        at = comma + 1;
    }
    // A file field left blank in a form arrives as a part with an empty filename, so such parts
    // are skipped. Only the bytes are kept, not the client's file name.
    for (const auto& part : ctx.request.parts)
        if (part.name == "uploadfile" && !part.filename.empty()) req.photos.push_back(part.bytes);
    return req;
}

}  // namespace

void registerAfterSaleRoutes(Server& server) {
    OnFirstUse regions([dir = server.dataDir()] {
        CaseRegions index;
        // The top level starts with an empty parent and level 1, the same values the province
        // lookup asks for, so the two have to change together.
        caseIndexRegions(regionTree(dir), "", 1, index);
        return index;
    });
    // Made on first use: the mall state opens its database only once the server knows its folder.
    auto holder = std::make_shared<CaseHolder>();
    // Every handler reaches the cases through this function. The lock keeps two simultaneous first
    // requests from building two objects.
    auto cases = [holder, &server]() -> AfterSaleCases& {
        std::lock_guard lock(holder->mu);
        if (!holder->cases) {
            // The clock is passed as a function, so each timestamp is read from the server when
            // needed and not frozen at creation.
            holder->cases = std::make_unique<AfterSaleCases>(server.mallState(), server.catalogue(),
                                                             [&server] { return caseTime(server); });
            // The refunder is attached while the lock is still held, so no request can get the
            // object without it.
            holder->cases->refundWith(mallCaseRefunder(server));
        }
        return *holder->cases;
    };
    // A request without a member record yields an empty object, which makes the buyer's name empty
    // instead of failing.
    auto memberOf = [](const Context& ctx) { return ctx.member ? *ctx.member : Json::object(); };

    server.route(
        "POST", "/afterSeller/getReturnFlowList.action",
        [cases, memberOf](const Context& ctx) {
            // Runs before the list is read, so that whatever it adds can appear in this same
            // reply.
            seedAfterSaleFixtures(ctx.server, ctx.userId);
            // Paging input is corrected, not refused. Page 0 becomes 1, size 0 becomes 1, size 200
            // becomes 50, and text that is not a number gives page 1 and size 10.
            const std::int64_t pageNo = std::max<std::int64_t>(1, caseWholeNumber(ctx.field("pageNo"), 1));
            const std::int64_t pageSize = std::clamp<std::int64_t>(caseWholeNumber(ctx.field("pageSize"), 10), 1, 50);
            const int kind = static_cast<int>(caseWholeNumber(ctx.field("operationType"), 0));
            if (kind < 1 || kind > 3) return Reply(Context::fail("400", "售后类型不正确"));
            auto all = cases().list(ctx.userId, kind);
            Json items = Json::array();
            // Page 2 with size 10 starts at index 10. A page past the end gives an empty list,
            // while the total still counts all cases of that kind.
            for (std::size_t i = static_cast<std::size_t>((pageNo - 1) * pageSize);
                 i < all.size() && items.size() < static_cast<std::size_t>(pageSize); ++i)
                items.push_back(caseJson(all[i], memberOf(ctx), ctx.server.baseUrl()));
            return Reply(Context::ok(
                Json{{"items", items}, {"totalCount", all.size()}, {"pageNo", pageNo}, {"pageSize", pageSize}}));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/afterSeller/getReturnFlowDetail.action",
        [cases, memberOf](const Context& ctx) {
            auto row = cases().byCode(ctx.userId, ctx.field("returnFlowCode"));
            if (!row) return Reply(Context::fail("404", "售后单不存在"));
            return Reply(Context::ok(caseJson(*row, memberOf(ctx), ctx.server.baseUrl())));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/afterSeller/cancelReturnFlow.action",
        [cases](const Context& ctx) {
            auto out = cases().cancel(ctx.userId, ctx.field("returnFlowCode"));
            return Reply(out.done() ? Context::ok() : caseRefuse(out));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/afterSeller/deleteReturnFlow.action",
        [cases](const Context& ctx) {
            auto out = cases().remove(ctx.userId, ctx.field("returnFlowCode"));
            return Reply(out.done() ? Context::ok() : caseRefuse(out));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/afterSeller/getDeliveryCompanyList.action",
        [](const Context&) { return Reply(Context::ok(AfterSaleCases::companies())); }, RouteOptions::memberOnly());

    server.route(
        "POST", "/afterSeller/addReturnDelivery.action",
        [cases](const Context& ctx) {
            CaseParcel parcel;
            parcel.deliveryName = ctx.field("deliveryName");
            parcel.deliveryCode = ctx.field("deliveryCode");
            parcel.deliveryNo = ctx.field("deliveryNo");
            // Text that is not an amount and negative amounts are refused before the case is
            // touched. A freight of zero is accepted.
            auto freight = parseMoney(ctx.field("freightFee"));
            if (!freight || *freight < 0) return Reply(Context::fail("400", "运费金额不正确"));
            parcel.freight = *freight;
            auto out = cases().addParcel(ctx.userId, ctx.field("returnFlowDetailId"), parcel);
            return Reply(out.done() ? Context::ok() : caseRefuse(out));
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/afterSeller/getOrderList2Return.action",
        [](const Context& ctx) {
            auto order = ctx.server.mallState().orderOf(ctx.userId, ctx.field("orderCode"));
            if (!order) return Reply(Context::fail("404", "订单不存在"));
            Json items = Json::array();
            for (const auto& child : order->children) {
                // If the code names one child order, only that child is listed. If it matches no
                // child, as with the code of the whole order, every child is listed.
                if (order->child(ctx.field("orderCode")) && child.orderCode != ctx.field("orderCode")) continue;
                Json lines = Json::array();
                for (const auto& line : child.lines)
                    lines.push_back(returnableLineJson(child, line, ctx.server.baseUrl()));
                items.push_back(Json{{"orderCode", child.orderCode},
                                     {"orderId", std::to_string(child.orderId)},
                                     {"storeId", child.storeId},
                                     {"storeName", child.storeName},
                                     {"status", child.status},
                                     {"returnOrderItemPOList", lines}});
            }
            // The total counts child orders, not their lines.
            return Reply(Context::ok(Json{{"items", items}, {"totalCount", items.size()}}));
        },
        RouteOptions::memberOnly());

    // Builds the two handlers from one body, with the flag copied into each, so applying and
    // updating read the form and answer in the same way.
    auto applyOrUpdate = [cases, regions](bool update) {
        return [cases, regions, update](const Context& ctx) {
            // The first application or update pays for building the region index.
            CaseRequest req = caseRequestOf(ctx, *regions);
            auto out = update ? cases().update(ctx.userId, req) : cases().apply(ctx.userId, req);
            if (!out.done()) return Reply(caseRefuse(out));
            // The row is read only after the outcome was found done, since a refusal returns
            // earlier.
            return Reply(Json{{"status", "200"}, {"code", "0"}, {"data", {{"returnFlowCode", out.row->code()}}}});
        };
    };
    server.route("POST", "/afterSeller/applyReturnFlow.action", applyOrUpdate(false), RouteOptions::memberOnly());
    server.route("POST", "/afterSeller/updateReturnFlow.action", applyOrUpdate(true), RouteOptions::memberOnly());

    // The evidence pictures, as stored, by their random names; a deleted one is gone.
    server.routePrefix(
        "GET", "/afterSeller/proof/",
        [cases](const Context& ctx) {
            std::string rest = ctx.path.substr(std::string("/afterSeller/proof/").size());
            // The extension is optional: "ab12.jpg" and "ab12" look up the same name. The length
            // check leaves a bare ".jpg" as it is, so the name never becomes empty here.
            if (rest.size() > 4 && rest.compare(rest.size() - 4, 4, ".jpg") == 0) rest.resize(rest.size() - 4);
            auto bytes = cases().proofBytes(rest, ctx.userId);
            if (!bytes) {
                // A missing picture is answered with plain text and HTTP status 404 instead of the
                // JSON failure used by the other routes.
                Reply r = Reply::text("not found");
                r.httpStatus = 404;
                return r;
            }
            return Reply::text(*bytes, "image/jpeg");
        },
        RouteOptions::open());

    // Sandbox-only: what the merchant and the platform do to a case, for tests and walks.
    // "returnFlowCode" in the query names the case (else the newest case the step fits); "step" is
    // approve, refuse, receive, refund, complete or service.
    server.route(
        "POST", "/sandbox/aftersale/move",
        [cases](const Context& ctx) {
            const std::string* step = ctx.request.queryField("step");
            const std::string* code = ctx.request.queryField("returnFlowCode");
            // An absent code is passed on as no value, which differs from a code that is present
            // but empty. A missing step becomes an empty text.
            auto out = cases().move(code ? std::optional<std::string>(*code) : std::nullopt, step ? *step : "");
            if (!out.done()) return Reply(caseRefuse(out));
            // The status reported is the one on the row after the step, so a test can check the
            // transition without another request.
            return Reply(Context::ok(Json{{"returnFlowCode", out.row->code()}, {"status", out.row->status}}));
        },
        RouteOptions::open());
}

}  // namespace sandbox
