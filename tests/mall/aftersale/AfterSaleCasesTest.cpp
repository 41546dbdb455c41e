/*
 * Checks the after-sale requests and records against the sandbox server, without any screen. The
 * first two tests only build a KXMallAfterSaleInfo from JSON and read it back. The others send
 * real request objects through sendAndWait and then look at three sides: the parsed reply, the
 * form fields that went out (sent, sentHas, lastRequest), and the case as the server stores it
 * (fetch). Where the sandbox would not give the wanted reply by itself, server->script puts one in
 * its place for the next request on that path. Cases move through their statuses in order, with
 * apply creating one and move advancing it, so the steps within a test cannot be swapped.
 */
#include "HttpKit/AfterSale/KXAfterSaleAddDeliveryRequest.h"
#include "HttpKit/AfterSale/KXAfterSaleCancelRequest.h"
#include "HttpKit/AfterSale/KXAfterSaleDelReqeust.h"
#include "HttpKit/AfterSale/KXApplyAfterSaleServiceListReq.h"
#include "HttpKit/AfterSale/KXDeliverCompanyListRequest.h"
#include "HttpKit/AfterSale/KXMallOrderReturnListRequest.h"
#include "mall/aftersale/AfterSaleTestEnv.h"
#include "sandbox/lib/Scripted.h"

#include <httplib.h>
#include <sqlite3.h>

namespace {

using sandbox::Json;

std::shared_ptr<KXMallAfterSaleInfo> caseOf(const Json& j) { return KXMallAfterSaleInfo::fromJson(j); }

// The progress text and the actions for each status, as the detail shows them.
TEST(AfterSaleRecordsTest, StatusesGiveTheirTextAndActions) {
    // One row holds a case status and what must follow from it. The status is Json rather than
    // text because replies may carry it as "20" or as the number 20, and both have to map.
    struct Case {
        Json status;
        std::optional<int> lineStatus;  // nothing: the case has no line
        std::string text;
        std::vector<std::string> buttons;  // rightmost first
    };
    // The line's own status decides between rows with the same case status. For 20, line status 1
    // asks for the goods and offers two actions, while 0 or no line gives the shorter text and no
    // action. For 21 the text stays the same and only the cancel action depends on the line. An
    // unknown status such as 99 gives an empty text and no actions.
    const std::vector<Case> cases{
        {"10", 0, "您的售后申请已提交，请耐心等待客服审核。", {"修改", "取消申请"}},
        {20, 1, "您的售后申请已审核通过，请将商品寄回。", {"登记快递", "取消申请"}},
        {"20", 0, "您的售后申请已审核通过。", {}},
        {"20", std::nullopt, "您的售后申请已审核通过。", {}},
        {"21", 1, "您的售后申请审核不通过，若有疑问请<a>联系客服</a>。", {"取消申请"}},
        {"21", 0, "您的售后申请审核不通过，若有疑问请<a>联系客服</a>。", {}},
        {"30", 1, "已申请退款, 请耐心等待。", {"登记快递"}},
        {"40", 1, "您的售后申请已经退款。", {"登记快递"}},
        {"40", std::nullopt, "您的售后申请已经退款。", {}},
        {"8", 1, "您的售后服务已完成。", {}},
        {"50", 1, "您的售后服务已完成。", {"删除售后单"}},
        {"-10", 0, "您的售后申请已取消。", {"删除售后单"}},
        {"60", 1, "平台客服已介入，请耐心等待处理。", {}},
        {"99", 1, "", {}},
    };
    for (const auto& c : cases) {
        Json j{{"status", c.status}, {"returnFlowCode", "RF1"}};
        // The key is left out altogether when the row has no line status, so that row tests a
        // missing list and not an empty one.
        if (c.lineStatus) j["mallReturnFlowDetailDTOList"] = Json::array({{{"status", *c.lineStatus}}});
        auto info = caseOf(j);
        ASSERT_TRUE(info) << c.status;
        EXPECT_EQ(afterSaleProgressText(*info), c.text) << c.status;
        // Titles are collected in the order the actions come, so the comparison below checks their
        // order as well as their presence.
        std::vector<std::string> titles;
        for (auto& a : afterSaleActions(*info)) titles.push_back(a.title);
        EXPECT_EQ(titles, c.buttons) << c.status;
    }
}

TEST(AfterSaleRecordsTest, MapsLinesProofsAndParcelsAndRefusesWrongKinds) {
    // The detail id is a number on purpose: the record keeps it as text, so 71 must come back as
    // "71".
    Json line{{"returnFlowDetailId", 71},
              {"quantity", "2"},
              {"mallReturnProofPOList", Json::array({{{"returnProofId", "1"}}, {{"returnProofId", "2"}}})},
              {"mallReturnDeliveryPOList", Json::array({{{"deliveryNo", "SF1"}}, {{"deliveryNo", "SF2"}}})}};
    // The same line is given twice, so detailInfo must hold two entries while useDetail() returns
    // the first.
    auto info = caseOf({{"returnFlowCode", "RF9"}, {"mallReturnFlowDetailDTOList", Json::array({line, line})}});
    ASSERT_TRUE(info);
    ASSERT_EQ(info->detailInfo.size(), 2u);
    EXPECT_EQ(info->useDetail()->returnFlowDetailId, "71");
    EXPECT_EQ(info->useDetail()->proof.size(), 2u);
    // useProof() and userDeliver() take the first entry of their lists: proof "1" of two, and
    // parcel "SF1" rather than "SF2".
    EXPECT_EQ(info->useDetail()->useProof()->returnProofId, "1");
    EXPECT_EQ(info->useDetail()->userDeliver()->deliveryNo, "SF1");
    // An object where a text belongs, or a line that is no object, fails the whole record.
    EXPECT_FALSE(caseOf({{"orderCode", {{"x", 1}}}}));
    EXPECT_FALSE(caseOf({{"mallReturnFlowDetailDTOList", Json::array({"text"})}}));
    EXPECT_FALSE(caseOf({{"mallReturnFlowDetailDTOList", Json::array({{{"remark", Json::array()}}})}}));
    // No lines: no first line, no proof.
    EXPECT_FALSE(caseOf({{"status", "20"}})->useDetail());
}

class AfterSaleCasesTest : public AfterSaleTestEnv {};

// The list is lenient: an element that fails to map is dropped and the rest keep their order. When
// nothing usable is left, returnList is null rather than an empty list, so callers must check it
// before reading.
TEST_F(AfterSaleCasesTest, ListRepliesSkipWhatDoesNotMapAndEmptyPagesGiveNothing) {
    const char* path = "/afterSeller/getReturnFlowList.action";
    auto list = KXMallOrderReturnListRequest::create();
    list->page = 2;
    list->num_per_page = 10;
    list->refund_type = 2;
    // Four elements go in. The text "x" and the record whose status is an object both fail, which
    // leaves RF1 and RF2, so RF2 stands at index 1 and the size is 2.
    server->script(
        path,
        sandbox::Scripted::withJson(
            {{"status", "200"},
             {"data",
              {{"items",
                Json::array(
                    {{{"returnFlowCode", "RF1"}}, "x", {{"returnFlowCode", "RF2"}}, {{"status", Json::object()}}})}}}}),
        1);
    auto out = sendAndWait(list);
    EXPECT_EQ(sent(path, "pageNo"), "2");
    EXPECT_EQ(sent(path, "pageSize"), "10");
    EXPECT_EQ(sent(path, "operationType"), "2");
    auto reply = out->result.as<KXMallOrderReturnListResponse>();
    ASSERT_TRUE(reply && reply->returnList);
    ASSERT_EQ(reply->returnList->size(), 2u);
    EXPECT_EQ((*reply->returnList)[1]->returnFlowCode, "RF2");

    // Three shapes of data without a usable item: an empty list, a text where the list belongs,
    // and an array where the object belongs. The reply object itself must still exist for each.
    for (const Json& data : {Json{{"items", Json::array()}}, Json{{"items", "none"}}, Json::array()}) {
        // Scripted again on every pass, because a script with count 1 is used up by one request.
        server->script(path, sandbox::Scripted::withJson({{"status", "200"}, {"data", data}}), 1);
        auto empty = sendAndWait(list)->result.as<KXMallOrderReturnListResponse>();
        ASSERT_TRUE(empty);
        EXPECT_FALSE(empty->returnList) << data.dump();
    }
}

TEST_F(AfterSaleCasesTest, ApplicationGoesOutAsFormFieldsAndPhotoParts) {
    const char* path = "/afterSeller/applyReturnFlow.action";
    // Kind 1, two pieces, three photos; the checks below look for these same numbers.
    std::string code = apply(1, 2, 3);
    ASSERT_FALSE(code.empty());
    auto rec = server->lastRequest(path);
    ASSERT_TRUE(rec);
    int photos = 0;
    for (const auto& part : rec->parts)
        if (part.name == "uploadfile") {
            ++photos;
            EXPECT_EQ(part.filename, "upload.jpg");
            EXPECT_EQ(part.contentType, "image/jpeg");
            // The first byte of a JPEG is 0xFF. Without the cast a signed char would give -1 and
            // never equal 255.
            EXPECT_EQ(static_cast<unsigned char>(part.bytes[0]), 0xFF);
        }
    EXPECT_EQ(photos, 3);
    EXPECT_EQ(sent(path, "operationType"), "1");
    // Parsed before comparing, so the order of keys and the spacing in the sent text do not
    // matter. The quantity must still travel as the text "2", not as a number.
    Json lines = Json::parse(sent(path, "mallReturnFlowDetailPOList"));
    EXPECT_EQ(lines,
              Json::parse(R"([{"orderItemId":")" + lineId + R"(","quantity":"2","remark":"外包装破损，商品有划痕"}])"));
    // A new application must not carry the code of an existing case or a proof id to delete, so
    // both fields have to be absent, not merely empty.
    EXPECT_FALSE(sentHas(path, "returnFlowCode"));
    EXPECT_FALSE(sentHas(path, "delProofId"));
    EXPECT_FALSE(rec->envelope.contains("data"));

    // The case as the sandbox keeps it: amounts from the order line, names from the region codes.
    auto info = fetch(code);
    // Stops here if the case or its first line is missing, since the checks below dereference
    // both.
    ASSERT_TRUE(info && info->useDetail());
    const auto& line = order.children[0].lines[0];
    // The refund amount is the unit price times the two pieces applied for, not the price of one.
    EXPECT_EQ(info->useDetail()->salePrice, sandbox::moneyText(line.unitAmount * 2));
    // Province, city and district names are joined without separators, so 北京市 appears twice: once
    // as province and once as city.
    EXPECT_EQ(info->fullRegion(), "北京市北京市东城区");
    EXPECT_EQ(info->useDetail()->proof.size(), 3u);
    EXPECT_EQ(info->statusValue(), 10);

    // An empty remark or kind 0 leaves the detail list or the kind out.
    auto req = KXApplyAfterSaleServiceReq::create();
    // The order line and quantity are filled in, so the empty remark alone is what removes the
    // detail list.
    req->orderCode = childCode;
    req->orderItemId = lineId;
    req->quantity = 1;
    req->remark = "";
    // The outcome is ignored here; only the fields that left the client are looked at.
    sendAndWait(req);
    EXPECT_FALSE(sentHas(path, "mallReturnFlowDetailPOList"));
    EXPECT_FALSE(sentHas(path, "operationType"));
}

// What the sandbox refuses, as a real server would.
TEST_F(AfterSaleCasesTest, TheServerChecksOwnerQuantityKindAndState) {
    // An order of a second member, used below to borrow an order code and a line id that exist but
    // do not belong to the signed-in member.
    auto other = placeOrder("100862");
    struct Case {
        const char* name;
        // Spoils one field of an otherwise valid application, so the refusal can only come from
        // that field.
        std::function<void(KXApplyAfterSaleServiceReq&)> change;
        std::string message;
        // Zero means the row expects no particular reply code, and the check is skipped.
        int64_t code = 0;
    };
    // Each limit is crossed by the smallest step where there is one: 3 pieces of 2 bought, 6
    // photos of at most 5, 201 characters of at most 200. The city code 440300 is well formed but
    // does not lie under province 110000.
    const std::vector<Case> cases{
        {"another member's order", [&](auto& r) { r.orderCode = other.children[0].orderCode; }, "订单不存在"},
        {"a line of another order", [&](auto& r) { r.orderItemId = std::to_string(other.children[0].lines[0].lineId); },
         "订单商品不存在"},
        {"more than was bought", [](auto& r) { r.quantity = 3; }, "申请数量不正确"},
        {"quick refund of a received order", [](auto& r) { r.operationType = 2; }, "该订单当前状态不能申请此类售后"},
        {"no photo", [](auto& r) { r.thumbPicArray.clear(); }, "请上传1至5张照片"},
        {"six photos", [](auto& r) { r.thumbPicArray.resize(6, photo(1)); }, "请上传1至5张照片"},
        {"201 characters", [](auto& r) { r.remark = std::string(201, 'a'); }, "请输入200字以内的问题描述"},
        {"a region code of another province", [](auto& r) { r.contactCityCode = "440300"; },
         "请填写完整的联系人和收货信息", 29901036},
        {"a mobile that is none", [](auto& r) { r.contactMobile = "1380013"; }, "联系人手机号码格式不正确", 29901037},
    };
    const char* path = "/afterSeller/applyReturnFlow.action";
    for (const auto& c : cases) {
        // A new request for every row, so that one row's change cannot leak into the next.
        auto req = KXApplyAfterSaleServiceReq::create();
        req->orderCode = childCode;
        req->orderItemId = lineId;
        req->operationType = 1;
        req->quantity = 1;
        req->remark = "坏了";
        req->contactName = "张伟";
        req->contactMobile = "13800138000";
        req->contactProvinceCode = "110000";
        req->contactCityCode = "110100";
        req->contactRegionCode = "110101";
        req->contactAddress = "东长安街1号";
        req->thumbPicArray = {photo(1)};
        // Must come after the valid values, otherwise they would overwrite the change.
        c.change(*req);
        auto out = sendAndWait(req);
        ASSERT_TRUE(out->error) << c.name;
        // The server's message reaches the caller in error->domain.
        EXPECT_EQ(out->error->domain, c.message) << c.name;
        if (c.code) EXPECT_EQ(out->result.response->code, c.code) << c.name;
    }
    // Every row's request was counted by the server, which shows that the refusals come from there
    // and not from a check in the client.
    EXPECT_EQ(requestCount(path), cases.size());

    // Two pieces bought: one case of two leaves nothing to return.
    ASSERT_FALSE(apply(3, 2).empty());
    // One more piece of the same line: 2 bought less 2 already in a case leaves 0, so even a
    // quantity of 1 is refused.
    auto again = KXApplyAfterSaleServiceReq::create();
    again->orderCode = childCode;
    again->orderItemId = lineId;
    again->operationType = 1;
    again->quantity = 1;
    again->remark = "再申请一次";
    again->thumbPicArray = {photo(1)};
    auto refused = sendAndWait(again);
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->domain, "该商品已申请过售后");
    // The list of lines open to after-sale must agree with that refusal: the line is still listed,
    // but with nothing returnable.
    auto lines = KXApplyAfterSaleServiceListReq::create();
    lines->orderCode = childCode;
    auto listed = sendAndWait(lines)->result.as<KXApplyAfterSaleServiceListResponse>();
    ASSERT_TRUE(listed && listed->dataList.size() == 1);
    // at(0) throws on an empty list, so a missing line fails the test instead of reading past the
    // end.
    auto line = listed->dataList[0]->returnOrderItemPOList.at(0);
    EXPECT_FALSE(line->isCanApplyAfterSale);
    EXPECT_EQ(line->returnableQuantity, 0);
}

// An application whose photo part carries the given bytes, as a broken or forged upload would.
class ForgedPhotoReq : public KXApplyAfterSaleServiceReq {
public:
    FND_CREATE(ForgedPhotoReq)
    std::string bytes;
    // Lets the base class build the whole envelope and then replaces only the uploadfile list with
    // a single part holding the test's bytes. All other fields stay as the normal application
    // sends them, so a refusal is about the picture.
    fnd::Value* getJsonDictionary() override {
        fnd::Value* env = KXApplyAfterSaleServiceReq::getJsonDictionary();
        fnd::Value part = fnd::Value::object();
        part["uploadfile"] = fnd::Value::binary(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        (*env)["uploadfile"] = fnd::Value::array({part});
        return env;
    }
};

// Evidence pictures: only real pictures are kept, and each is served under a name nobody can count
// to, never once deleted, never to another member.
TEST_F(AfterSaleCasesTest, EvidenceIsARealPictureServedByAnUnguessableNameToItsMemberOnly) {
    const std::string jpegHead("\xFF\xD8\xFF\xE0", 4);
    // Both start like a JPEG but hold no picture: one has 400 filler bytes after the four header
    // bytes, the other ends right after them. A check of the leading bytes alone would accept
    // both.
    for (const std::string& bytes : {jpegHead + std::string(400, 'x'), jpegHead}) {
        auto req = ForgedPhotoReq::create();
        req->bytes = bytes;
        req->orderCode = childCode;
        req->orderItemId = lineId;
        req->operationType = 1;
        req->quantity = 1;
        req->remark = "坏了";
        req->contactName = "张伟";
        req->contactMobile = "13800138000";
        req->contactProvinceCode = "110000";
        req->contactCityCode = "110100";
        req->contactRegionCode = "110101";
        req->contactAddress = "东长安街1号";
        // A proper photo for the base class to work with; getJsonDictionary swaps its part out
        // before sending.
        req->thumbPicArray = {photo(1)};
        auto out = sendAndWait(req);
        ASSERT_TRUE(out->error);
        EXPECT_EQ(out->error->domain, "照片格式不正确");
    }

    std::string code = apply(1, 1, 2);
    auto proofs = fetch(code)->useDetail()->proof;
    ASSERT_EQ(proofs.size(), 2u);
    // Fetches pictures as plain URLs, outside the app's request classes. The client already holds
    // the base URL, so it needs only paths.
    httplib::Client web(server->baseUrl());
    // Cuts off scheme and host. If the URL lacks the proof path, find gives npos and substr
    // throws, so a wrong URL ends the test.
    auto pathOf = [](const std::string& url) { return url.substr(url.find("/afterSeller/proof/")); };
    const std::string first = pathOf(*proofs[0]->imageUrl);
    // "/afterSeller/proof/" then 32 hex digits and ".jpg": no counting from 1.
    EXPECT_EQ(first.size(), std::string("/afterSeller/proof/").size() + 32 + 4) << first;
    // The result is empty when the connection itself fails, hence the assertion before the status
    // is read.
    auto served = web.Get(first);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(static_cast<unsigned char>(served->body[0]), 0xFF);
    for (const char* counted : {"/afterSeller/proof/1.jpg", "/afterSeller/proof/2.jpg"}) {
        auto guessed = web.Get(counted);
        ASSERT_TRUE(guessed);
        EXPECT_EQ(guessed->status, 404) << counted;
    }
    // Asked with another member's session: not theirs.
    const std::string other = server->createSession("100862");
    // The exact name that was just served, now with the second member's token. The answer is 404,
    // the same as for a name that does not exist.
    auto foreign = web.Get(first + "?token=" + other);
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 404);
    // Deleted: gone.
    server->mallState().withDatabase(
        [&](sqlite3* db) { sqlite3_exec(db, "UPDATE case_proofs SET deleted = 1", nullptr, nullptr, nullptr); });
    // The same path that gave 200 before the rows were marked deleted.
    auto deleted = web.Get(first);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 404);
}

// Walks one case from review to completion and tries each action both too early and in time:
// delete and parcel are refused under review, the parcel is accepted once after approval, and
// delete works only after receive, refund and complete.
TEST_F(AfterSaleCasesTest, CancelDeleteAndParcelFollowTheCaseStatus) {
    std::string code = apply(1);
    ASSERT_FALSE(code.empty());
    // Turns any request into one comparable text: the server's message if it was refused, "done"
    // if it went through.
    auto act = [&](std::shared_ptr<RWBaseRequest> req) {
        auto out = sendAndWait(req);
        return out->error ? out->error->domain : std::string("done");
    };
    auto del = KXAfterSaleDelReqeust::create();
    del->flowCode = code;
    EXPECT_EQ(act(del), "售后单当前状态不能删除");
    auto parcel = KXAfterSaleAddDeliveryRequest::create();
    // Read while the case is under review and kept, so its statusShowName below still shows the
    // state before approval.
    auto detail = fetch(code)->useDetail();
    parcel->returnFlowDetailId = detail->returnFlowDetailId;
    parcel->deliveryName = "顺丰速运";
    parcel->deliveryCode = "SF";
    parcel->deliveryNo = "SF1234567890";
    parcel->freightFee = "0";
    EXPECT_EQ(act(parcel), "售后单当前状态不能登记快递");

    // Under review the goods' line says what comes next; approved, that they are to go back.
    EXPECT_EQ(detail->statusShowName, std::optional<std::string>("审核通过后寄回"));
    ASSERT_TRUE(move(code, "approve"));
    auto approved = fetch(code);
    EXPECT_EQ(approved->statusValue(), 20);
    // Approval also sets the line's status to 1, the value that makes the progress text ask for
    // the goods.
    EXPECT_EQ(approved->useDetail()->statusValue(), 1);
    EXPECT_EQ(approved->useDetail()->statusShowName, std::optional<std::string>("待寄回"));
    parcel->jsonDictionary.reset();
    EXPECT_EQ(act(parcel), "done");
    EXPECT_EQ(fetch(code)->useDetail()->userDeliver()->deliveryNo, "SF1234567890");
    // The parcel just registered closes this step, so the identical request now gets the same
    // refusal as before approval.
    EXPECT_EQ(act(parcel), "售后单当前状态不能登记快递") << "once per case";

    // Another member cannot see or touch the case.
    signIn("100862");
    auto cancel = KXAfterSaleCancelRequest::create();
    cancel->flowCode = code;
    // To a stranger the case does not exist; the message does not mention its status.
    EXPECT_EQ(act(cancel), "售后单不存在");
    // Back to the owner, because the delete and the fetch below run under the current session.
    signIn(kMember);

    ASSERT_TRUE(move(code, "receive"));
    ASSERT_TRUE(move(code, "refund"));
    ASSERT_TRUE(move(code, "complete"));
    // The same request object that was refused at the start; only the case's status has changed.
    EXPECT_EQ(act(del), "done");
    EXPECT_FALSE(fetch(code));

    // A cancel without a code sends none.
    auto bare = KXAfterSaleCancelRequest::create();
    act(bare);
    EXPECT_FALSE(sentHas("/afterSeller/cancelReturnFlow.action", "returnFlowCode"));
}

// Stricter than the after-sale list: one element that does not map drops the whole company list,
// not just that element.
TEST_F(AfterSaleCasesTest, CompanyListNeedsEveryElementToMap) {
    const char* path = "/afterSeller/getDeliveryCompanyList.action";
    auto req = KXDeliverCompanyListRequest::create();
    auto reply = sendAndWait(req)->result.as<KXDeliverCompanyResponse>();
    ASSERT_TRUE(reply && reply->companyList);
    EXPECT_EQ(reply->companyList->front()->deliveryName, "顺丰速运");
    server->script(path,
                   sandbox::Scripted::withJson(
                       {{"status", "200"}, {"data", Json::array({{{"deliveryName", "顺丰速运"}}, "圆通"})}}),
                   1);
    // The first element is valid and the second is a bare text, so companyList must be null
    // although the reply exists.
    reply = sendAndWait(req)->result.as<KXDeliverCompanyResponse>();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->companyList);
}

}  // namespace
