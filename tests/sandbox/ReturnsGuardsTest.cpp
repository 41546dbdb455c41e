// One count of returnable pieces for both return forms; checks before any write; what a case
// drops or a member sends beyond a form's limits is not kept.
#include "sandbox/lib/Settings.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/AfterSaleCases.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/mall/PictureDrawing.h"
#include "sandbox/lib/mall/PortalReturns.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using namespace sandbox;

const Catalogue& returnsCatalogue() { return Catalogue::shared(defaultDataDir(testsupport::sourceDir()) / "mall"); }

std::string casePhoto() {
    PictureJob job;
    job.kind = "p";
    job.width = 120;
    job.height = 90;
    job.title = "外包装破损";
    job.shape = "box";
    return drawPicture(job);
}

// A member's received order of one piece of SKU 100001001, and the cases of both forms over it.
class ReturnsGuardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* sku = returnsCatalogue().skuById("100001001");
        const auto* store = returnsCatalogue().store(sku->goods->storeId);
        auto priced = state.price({{store->storeId, store->majorOption()->id, std::nullopt, {{"100001001", 1}}}});
        ASSERT_TRUE(priced.refusal.empty()) << priced.refusal;
        order = state.place("m", priced, {{"consignee", "张伟"}});
        ASSERT_TRUE(state.markPaid(order.orderCode));
        ASSERT_TRUE(state.ship(order.children[0].orderCode));
        ASSERT_TRUE(state.confirmReceipt("m", order.children[0].orderCode).done());
        line = std::to_string(order.children[0].lines[0].lineId);
    }

    CaseRequest application() const {
        CaseRequest r;
        r.orderCode = order.children[0].orderCode;
        r.orderItemId = line;
        r.kind = 1;
        r.quantity = 1;
        r.remark = "外包装破损，商品有划痕";
        r.contact = {"李娜",  "13600136000", "440000", "", "440300", "", "440305", "", "科技园南区高新南七道18号",
                     "518057"};
        r.photos = {casePhoto()};
        return r;
    }
    std::int64_t rows(const char* sql) {
        std::int64_t n = -1;
        state.withDatabase([&](sqlite3* db) {
            SqlStatement q(db, sql);
            if (q.step()) n = q.integer(0);
        });
        return n;
    }

    MallState state{returnsCatalogue(), {}};
    AfterSaleCases cases{state, returnsCatalogue(), [] { return std::string("2026-12-15 10:00:00"); }};
    PortalReturns returns{state, returnsCatalogue(), [] { return 1.8e9; }};
    OrderRow order;
    std::string line;
};

// However a piece went back, by an older-form return (refunded or still open) or an after-sale
// case, it cannot go back again by either form. A refused return gives the piece back.
TEST_F(ReturnsGuardsTest, OnePieceGoesBackOnceWhicheverFormNamesIt) {
    auto first = returns.apply("m", std::to_string(order.children[0].orderId), 1, line, 1, "不想要了，未拆封", {});
    ASSERT_TRUE(first.done()) << first.message;
    EXPECT_FALSE(cases.apply("m", application()).done()) << "an open older-form return holds the piece";
    returns.move(first.row->returnId, 8, "");  // refunded
    EXPECT_FALSE(cases.apply("m", application()).done()) << "a refunded return still took the piece";
    EXPECT_FALSE(returns.apply("m", std::to_string(order.children[0].orderId), 1, line, 1, "再退一次", {}).done());

    returns.move(first.row->returnId, 2, "");  // refused after all
    auto applied = cases.apply("m", application());
    ASSERT_TRUE(applied.done()) << applied.message;
    EXPECT_FALSE(returns.apply("m", std::to_string(order.children[0].orderId), 1, line, 1, "再退一次", {}).done())
        << "an open after-sale case holds the piece";
}

// A text that is not UTF-8 is refused before anything is written: no case, the piece still free.
// Photos beyond a phone's size are refused too, and a dropped photo's bytes leave the database.
TEST_F(ReturnsGuardsTest, ACaseIsCheckedWholeBeforeAnythingIsWrittenAndKeepsNoDroppedPhoto) {
    CaseRequest bad = application();
    bad.contact.name = "\xFF\xFE";
    EXPECT_FALSE(cases.apply("m", bad).done());
    bad = application();
    bad.contact.postcode = std::string(1 << 20, '1');
    EXPECT_FALSE(cases.apply("m", bad).done());
    bad = application();
    bad.photos = {casePhoto() + std::string(5 << 20, '\0')};
    EXPECT_EQ(cases.apply("m", bad).message, "照片格式不正确");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM cases"), 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM case_proofs"), 0);

    CaseRequest good = application();
    good.photos = {casePhoto(), casePhoto()};
    auto applied = cases.apply("m", good);
    ASSERT_TRUE(applied.done()) << applied.message;
    ASSERT_EQ(applied.row->proofs.size(), 2u);

    CaseRequest change = application();
    change.orderItemId.clear();
    change.kind = 0;
    change.quantity = 0;
    change.returnFlowCode = "RF" + std::to_string(applied.row->caseId);
    change.photos.clear();
    change.dropProofs = {applied.row->proofs[0].proofId};
    change.contact.name = "\xFF\xFE";
    EXPECT_FALSE(cases.update("m", change).done());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM case_proofs"), 2) << "a refused change drops nothing";
    change.contact.name = "王芳";
    auto updated = cases.update("m", change);
    ASSERT_TRUE(updated.done()) << updated.message;
    EXPECT_EQ(updated.row->proofs.size(), 1u);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM case_proofs"), 1) << "the dropped photo's bytes are gone";
}

}  // namespace
