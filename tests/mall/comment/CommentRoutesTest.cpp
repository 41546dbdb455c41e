/*
 * Sends comment and price-guarantee requests straight to the sandbox, with no screen in between,
 * and compares the status and message that come back. Both tests lay out a table of requests first
 * and then send them in table order through one shared helper. That order matters: the refused
 * requests come first, then the one that is stored, then a repeat that is refused because the one
 * before it was kept.
 */
#include "mall/comment/CommentTestEnv.h"

#include "HttpKit/Product/KXExpensiveAddRequest.h"
#include "HttpKit/Product/KXMallGoodsCommentRequest.h"

// What the sandbox checks before it keeps a comment or a claim, as a real server would.
class CommentRoutesTest : public CommentTestEnv {
protected:
    // Builds a first comment that passes on a received line, so that a case spoils just one thing:
    // the order, the SKU or a score.
    std::shared_ptr<KXMallGoodsCommentRequest> first(const std::string& code, const std::string& sku) {
        auto req = KXMallGoodsCommentRequest::create();
        req->orderCode = code;
        req->productSkuCode = sku;
        req->isReplyComment = "0";
        req->productScore = req->serviceScore = req->deliveryScore = "5";
        req->comment = "不错";
        return req;
    }
    // Flattens a reply for the tables. Without a decoded response the status is -1 and the text is
    // the error's domain, so a lost reply fails the comparison instead of being dereferenced.
    std::pair<int64_t, std::string> outcome(const std::shared_ptr<RWBaseRequest>& req) {
        auto out = sendAndWait(req);
        if (!out->result.response) return {-1, out->error ? out->error->domain : ""};
        return {out->result.response->status, out->result.response->rspDesc.value_or("")};
    }
};

TEST_F(CommentRoutesTest, CommentsComeOnlyFromTheOwnerOfAReceivedLineOncePerLine) {
    signIn(kMember);
    auto received = placeOrder();
    // 40 stops short of received, which is the default 50.
    auto shipped = placeOrder(kMember, 40);
    auto others = placeOrder("100862");

    auto noScore = first(received.orderCode, kSkuA);
    noScore->productScore = "6";
    struct Case {
        const char* name;
        std::shared_ptr<RWBaseRequest> req;
        int64_t status;
        const char* message;
    };
    const Case cases[] = {
        {"another member's order", first(others.orderCode, kSkuA), 404, "订单不存在"},
        {"not received yet", first(shipped.orderCode, kSkuA), 409, "确认收货后才能评价"},
        {"a SKU the order lacks", first(received.orderCode, "100002001"), 409, "订单中没有该商品"},
        {"a score out of range", noScore, 400, "请为商品评分"},
        {"the first comment", first(received.orderCode, kSkuA), 200, ""},
        {"the same line again", first(received.orderCode, kSkuA), 409, "该商品已评价"},
    };
    for (const auto& c : cases) {
        auto [status, message] = outcome(c.req);
        EXPECT_EQ(status, c.status) << c.name;
        // An empty expected message means the text is not compared.
        if (*c.message) EXPECT_EQ(message, c.message) << c.name;
    }
}

TEST_F(CommentRoutesTest, ClaimsNeedAGuaranteedPaidLineAPictureAndALink) {
    signIn(kMember);
    auto order = placeOrder(kMember, 40);
    auto unpaid = placeOrder(kMember, 10);
    const char* kLink = "https://item.jd.com/100012043978.html";
    auto claim = [&](const std::string& code, const std::string& sku, int pictures, const char* link) {
        auto req = KXExpensiveAddRequest::create();
        req->orderCode = code;
        req->productSkuCode = sku;
        req->desc = "京东便宜";
        req->compare_url = link;
        for (int i = 0; i < pictures; ++i) req->imgs.push_back(gfx::Image::filled({8, 8}, gfx::Color::red(), 1));
        return req;
    };
    struct Case {
        const char* name;
        std::shared_ptr<RWBaseRequest> req;
        int64_t status;
        const char* message;
    };
    // kSkuB is tried in the paid order, so its refusal rests on the product and not on the
    // payment. The second claim is complete in itself and fails only on the line already claimed.
    const Case cases[] = {
        {"no picture", claim(order.orderCode, kSkuA, 0, kLink), 400, "请选择图片"},
        {"no link", claim(order.orderCode, kSkuA, 1, ""), 400, "请输入商品链接"},
        {"no web link", claim(order.orderCode, kSkuA, 1, "javascript:alert(1)"), 400, "请输入正确的商品链接"},
        {"not paid", claim(unpaid.orderCode, kSkuA, 1, kLink), 409, "该订单当前不能申请贵就赔"},
        {"no guarantee", claim(order.orderCode, kSkuB, 1, kLink), 409, "该商品不支持贵就赔"},
        {"the claim", claim(order.orderCode, kSkuA, 2, kLink), 200, ""},
        {"a second claim", claim(order.orderCode, kSkuA, 1, kLink), 409, "该商品已申请贵就赔"},
    };
    for (const auto& c : cases) {
        auto [status, message] = outcome(c.req);
        EXPECT_EQ(status, c.status) << c.name;
        if (*c.message) EXPECT_EQ(message, c.message) << c.name;
    }
}
