/*
 * Checks the wish pool at two levels: requests sent straight to the sandbox, and the list, detail
 * and make-a-wish pages driven as a member would. WishTestEnv signs in the member and resets the
 * photo device; its commit() fills a request that sendAndWait() then sends, and openDetail() loads
 * one wish. The list and form fixtures add steps for paging, typing and picking photos. Expected
 * ids and counts rest on the fixture's 46 wishes, so a wish stored by a test gets number 47.
 * Scripted replies stand in for the sandbox's answer where a test needs a failure or an exact page
 * size.
 */
#include "HttpKit/Wish/KXWishRequests.h"
#include "mall/product/KXProductDetailViewController.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/QRCode.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "promotion/desire/KXMakeWishPoolViewController.h"
#include "promotion/desire/KXMyDesireDetailViewController.h"
#include "promotion/desire/KXMyDesirePoolViewController.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

#include <httplib.h>

using sandbox::Json;
using sandbox::Scripted;

namespace {
// Tests use these paths to script replies, count requests and fetch the last recorded one.
inline constexpr const char* kAddWish = "/wish/addWish.action";
inline constexpr const char* kWishList = "/wish/getWishList.action";
inline constexpr const char* kDeleteWish = "/wish/deleteWish.action";
inline constexpr const char* kWishDetail = "/wish/getWishDetail.action";

// A plain 40 by 30 picture. The colour lets a test make photos that differ from one another.
gfx::Image photo(const gfx::Color& color) {
    gfx::Context ctx({40, 30}, 1);
    ctx.setFillColor(color);
    ctx.fillRect({0, 0, 40, 30});
    return ctx.makeImage();
}

// A commit whose photo parts carry these bytes as they are.
class RawPhotosCommit : public KXMakeWishCommitRequest {
public:
    // Replaces the photo parts entirely, so an empty vector sends a wish without photos.
    std::vector<std::string> parts{"not a picture"};
    fnd::Value* getJsonDictionary() override {
        // The base class builds the whole envelope first, then its photo entry is overwritten in
        // place. Raw bytes thus reach the sandbox without passing through the JPEG encoder, while
        // the other fields stay as in an ordinary commit.
        fnd::Value* env = KXMakeWishCommitRequest::getJsonDictionary();
        fnd::Value files = fnd::Value::array();
        for (const auto& p : parts)
            files.push_back(fnd::Value{{"uploadfile", fnd::Value::binary(std::vector<uint8_t>(p.begin(), p.end()))}});
        (*env)["uploadfile"] = std::move(files);
        return env;
    }
};

// A whole JPEG of about `bytes` bytes: a small picture with comment segments after its start,
// which a decoder skips, so it weighs much and decodes at once.
std::string heavyJpeg(size_t bytes) {
    // The small picture gives the valid start and end. Its size is counted in the loop because the
    // rest of it is appended last.
    const std::string jpeg = photo(gfx::Color::rgb255(10, 120, 40)).encodeJPEG().value_or("");
    // A JPEG opens with a two-byte start marker, and segments may follow it directly.
    std::string out = jpeg.substr(0, 2);
    // The condition also keeps the unsigned subtraction below from wrapping. A target no larger
    // than the picture and its marker adds no segment and returns the picture as it was.
    while (out.size() + jpeg.size() < bytes) {
        // A segment's length field has 16 bits, so the filler is split into pieces of at most
        // 65000 bytes. The last piece may carry the result a few bytes past the target.
        const size_t n = std::min<size_t>(65000, bytes - out.size() - jpeg.size() + 4);
        out += "\xFF\xFE";
        // The length is written high byte first and counts its own two bytes: for n = 65000 it is
        // 65002, stored as FD EA.
        out += static_cast<char>((n + 2) >> 8);
        out += static_cast<char>((n + 2) & 0xFF);
        out += std::string(n, 'x');
    }
    // Skips the start marker, which is already at the front.
    return out + jpeg.substr(2);
}
}  // namespace

// 张伟 (100861) finds 46 wishes of the sandbox's fixture: 20 a page, so three pages.
class WishTestEnv : public AppTestEnv {
protected:
    void SetUp() override {
        AppTestEnv::SetUp();
        // The photo device is shared between tests, so a folder or an open picker from one would
        // reach the next. It is reset on both sides of a test.
        sdk::PhotoDevice::reset();
        signIn("100861");
    }
    void TearDown() override {
        sdk::PhotoDevice::reset();
        AppTestEnv::TearDown();
    }
    // The predicate stores the page it finds. On a timeout the failure is recorded and null comes
    // back, so a caller that goes on to use the page has to check it.
    template <class T>
    std::shared_ptr<T> waitTop() {
        std::shared_ptr<T> found;
        EXPECT_TRUE(untilSettled([&] { return (found = top<T>()) != nullptr; })) << typeid(T).name();
        return found;
    }
    // Fills the request and hands it back unsent, so a test can still change a field. It takes the
    // base type, which lets RawPhotosCommit pass through as well.
    std::shared_ptr<KXMakeWishCommitRequest> commit(std::shared_ptr<KXMakeWishCommitRequest> req, size_t photos) {
        req->userId = "100861";
        req->contactName = "张伟";
        req->contactMobile = "13800138000";
        req->wishTitle = "想要一台能拍星空的相机";
        req->wishContent = "全画幅微单";
        // Each photo gets its own shade of green; 40 * i stays within 255 up to seven photos.
        for (size_t i = 0; i < photos; ++i) req->uploadfile.push_back(photo(gfx::Color::rgb255(200, 40 * i, 90)));
        return req;
    }
    // The id is set before the page is shown, because the load it waits for asks for that wish.
    // The check is an EXPECT since ASSERT cannot be used in a function that returns a value, so a
    // failed load still returns the page.
    std::shared_ptr<KXMyDesireDetailViewController> openDetail(int64_t id) {
        auto detail = KXMyDesireDetailViewController::create();
        detail->setDesireId(id);
        show(detail);
        EXPECT_TRUE(until([&] { return !detail->dataList.empty() && loadingDone(); }));
        driver().waitIdle();
        return detail;
    }
};

using WishServiceTest = WishTestEnv;

TEST_F(WishServiceTest, AWishTravelsAsFormFieldsWithOnePartPerPhoto) {
    struct Case {
        size_t photos;
        bool multipart;
    };
    // Without photos the wish goes as an ordinary form, and with them as multipart.
    for (const Case& c : {Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.photos);
        auto out = sendAndWait(commit(KXMakeWishCommitRequest::create(), c.photos));
        EXPECT_TRUE(wishReplySucceeded(out->result.response.get()));
        auto rec = server->lastRequest(kAddWish);
        ASSERT_TRUE(rec);
        EXPECT_EQ(rec->contentType.find("multipart/form-data") == 0, c.multipart) << rec->contentType;
        EXPECT_EQ(rec->field("wishTitle"), "想要一台能拍星空的相机");
        EXPECT_TRUE(rec->hasField("signature"));
        // A wish sends its fields separately beside the signature. The list, delete and detail
        // requests wrap theirs in "data".
        EXPECT_FALSE(rec->hasField("data"));
        size_t files = 0;
        for (const auto& p : rec->parts) {
            // Parts without a file name are the text fields; the rest are photos.
            if (p.filename.empty()) continue;
            ++files;
            EXPECT_EQ(p.name, "uploadfile");
            EXPECT_EQ(p.filename, "upload.jpg");
            EXPECT_EQ(p.contentType, "image/jpeg");
        }
        EXPECT_EQ(files, c.photos);
    }
    // The sandbox takes pictures only.
    const std::string jpeg = photo(gfx::Color::rgb255(30, 60, 90)).encodeJPEG().value_or("");
    struct Refused {
        const char* name;
        std::string bytes;
    };
    // The samples come closer to a picture by turns: plain text, the right first bytes, a file cut
    // in half, a signature with zeros behind it. Refusing them takes more than a look at the
    // header. Explicit lengths fix how many header bytes are taken.
    for (const Refused& r :
         {Refused{"no picture", "not a picture"},
          Refused{"picture header bytes only", std::string("\xFF\xD8\xFF\xE0", 4) + "rest"},
          Refused{"half a JPEG", jpeg.substr(0, jpeg.size() / 2)},
          Refused{"PNG signature only", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0')}}) {
        SCOPED_TRACE(r.name);
        auto raw = std::make_shared<RawPhotosCommit>();
        raw->parts = {r.bytes};
        // Zero photos from commit(), since the raw parts take the place of whatever uploadfile
        // would give.
        auto refused = sendAndWait(commit(raw, 0));
        ASSERT_TRUE(refused->error);
        // The portal's message arrives in the error's domain.
        EXPECT_EQ(refused->error->domain, "照片格式不正确");
    }
}

TEST_F(WishServiceTest, PhotosAreServedByRandomNamesOnlyWhileTheirWishLives) {
    ASSERT_FALSE(sendAndWait(commit(KXMakeWishCommitRequest::create(), 2))->error);
    // The new wish is the newest: 47 after the fixture's 46.
    auto detail = KXMyDesireDetailRequest::create();
    detail->userId = "100861";
    detail->desire_id = 47;
    auto wish = sendAndWait(detail)->result.as<KXMyDesireDetailResponse>();
    ASSERT_TRUE(wish && wish->data.size() == 1);
    ASSERT_EQ(wish->data[0]->wishPicList.size(), 2u);
    const std::string url = wish->data[0]->wishPicList[0];
    // The reply holds a full address; the path alone is wanted, as the client below already has
    // the host.
    const std::string path = url.substr(url.find("/wish/photo/"));
    // "/wish/photo/" then 32 hex digits and ".jpg": no counting from 1.
    EXPECT_EQ(path.size(), std::string("/wish/photo/").size() + 32 + 4) << path;
    // A bare client with no session: the random name alone is enough to fetch the photo.
    httplib::Client web(server->baseUrl());
    auto served = web.Get(path);
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    // FF is the first byte of a JPEG. The cast matters because a signed char would hold it as -1
    // and the comparison would fail.
    EXPECT_EQ(static_cast<unsigned char>(served->body[0]), 0xFF);
    for (const char* counted : {"/wish/photo/1.jpg", "/wish/photo/2.jpg"}) {
        auto guessed = web.Get(counted);
        ASSERT_TRUE(guessed);
        EXPECT_EQ(guessed->status, 404) << counted;
    }
    // The same correct path with another member's session is answered as if the photo did not
    // exist.
    auto foreign = web.Get(path + "?token=" + server->createSession("100864"));
    ASSERT_TRUE(foreign);
    EXPECT_EQ(foreign->status, 404);
    // Deleting the wish has to take its photos along, so the address that worked above stops
    // working.
    auto remove = KXMyDesireDeleteRequest::create();
    remove->delete_id = 47;
    ASSERT_FALSE(sendAndWait(remove)->error);
    auto deleted = web.Get(path);
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 404);
}

TEST_F(WishServiceTest, OneMemberKeepsBoundedWishesAndPhotos) {
    // Stores one wish and returns the refusal text, or "<stored>" when it was taken, so a failed
    // check prints the reason. Without an argument the wish has no photos.
    auto add = [&](std::vector<std::string> photos = {}) {
        auto raw = std::make_shared<RawPhotosCommit>();
        raw->parts = std::move(photos);
        auto out = sendAndWait(commit(raw, 0));
        return out->error ? out->error->domain : std::string("<stored>");
    };
    // Photos: 24 MB in all, so the thirteenth photo of 1.9 MB does not fit.
    const std::string heavy = heavyJpeg(1900 * 1024);
    // Four wishes of three photos come to about 23.3 million bytes, and a thirteenth photo would
    // bring that to about 25.3 million.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(add({heavy, heavy, heavy}), "<stored>") << i;
    EXPECT_EQ(add({heavy}), "照片空间已满，请先删除不需要的心愿");
    // A wish without photos still fits. It is the fifth stored today: the refused one before it
    // does not count towards the twenty, which the next loop fills with fifteen more.
    EXPECT_EQ(add(), "<stored>");
    // Twenty new wishes a day.
    for (int i = 5; i < 20; ++i) EXPECT_EQ(add(), "<stored>") << i;
    EXPECT_EQ(add(), "今天的心愿已经许得够多了，明天再来吧");
    // A hundred kept: the fixture's 46 and 54 new ones over three days.
    for (int day = 1; day <= 2; ++day) {
        clock->set(clock->now() + 86400);
        signIn("100861");
        // Twenty and then fourteen, with the first day's twenty, make 54, and 100 with the
        // fixture's 46. The last day stops at fourteen so that the refusal after it comes from the
        // total and not from the daily limit.
        for (int i = 0; i < (day == 1 ? 20 : 14); ++i) EXPECT_EQ(add(), "<stored>") << day << " " << i;
    }
    EXPECT_EQ(add(), "心愿最多保存100个，请先删除不需要的心愿");
    auto remove = KXMyDesireDeleteRequest::create();
    // Wish 47 is the first one added above, with three heavy photos. Removing it frees a place and
    // leaves nine photos, so two more fit; had its photos stayed, they would make fourteen.
    remove->delete_id = 47;
    ASSERT_FALSE(sendAndWait(remove)->error);
    // Its three photos went with it.
    EXPECT_EQ(add({heavy, heavy}), "<stored>");
}

TEST_F(WishServiceTest, ListDeleteAndDetailSendTheirFieldsInData) {
    auto list = KXMyDesirePoolRequest::create();
    list->userId = "100861";
    list->pageNo = "3";
    list->pageSize = "20";
    auto page = sendAndWait(list)->result.as<KXMyDesirePoolResponse>();
    ASSERT_TRUE(page);
    // 46 wishes at 20 a page leave 6 for the third.
    EXPECT_EQ(page->dataList.size(), 6u);
    auto rec = server->lastRequest(kWishList);
    EXPECT_EQ(rec->data.value("pageNo", ""), "3");
    EXPECT_FALSE(rec->data.contains("status"));

    auto detail = KXMyDesireDetailRequest::create();
    detail->userId = "100861";
    detail->desire_id = 42;
    auto wish = sendAndWait(detail)->result.as<KXMyDesireDetailResponse>();
    ASSERT_TRUE(wish && wish->data.size() == 1);
    // The id comes back as text, though the request sends it as a number.
    EXPECT_EQ(wish->data[0]->desire_id, "42");
    EXPECT_EQ(wish->data[0]->wishDetailPOList.size(), 4u);
    EXPECT_TRUE(wish->data[0]->wishPicList.empty());
    EXPECT_TRUE(server->lastRequest(kWishDetail)->data["id"].is_number());

    auto remove = KXMyDesireDeleteRequest::create();
    // Zero stands for no id, and the field is then left out of the request instead of being sent
    // as 0.
    remove->delete_id = 0;
    sendAndWait(remove);
    EXPECT_FALSE(server->lastRequest(kDeleteWish)->data.contains("id"));

    struct Case {
        const char* message;
        bool done;
    };
    // The status is 200 in all three cases, so the message alone decides. It must match to the
    // letter, capital and exclamation mark included.
    for (const Case& c : {Case{"Success!", true}, Case{"success!", false}, Case{"Success", false}}) {
        SCOPED_TRACE(c.message);
        server->script(kDeleteWish, Scripted::withJson(Json{{"status", "200"}, {"message", c.message}}), 1);
        remove->delete_id = 46;
        EXPECT_EQ(wishReplySucceeded(sendAndWait(remove)->result.response.get()), c.done);
    }
}

class WishListTest : public WishTestEnv {
protected:
    std::shared_ptr<KXMyDesirePoolViewController> list;
    // Waits for at least one wish, so it cannot be used where the list is expected to stay empty.
    void openList() {
        list = KXMyDesirePoolViewController::create();
        show(list);
        ASSERT_TRUE(until([&] { return !list->dataList.empty() && loadingDone(); }));
        driver().waitIdle();
    }
    // The list's own flag and the loading indicator must both be clear before a page counts as
    // taken in.
    bool idle() { return !list->isLoading && loadingDone(); }
    // Drags the list back to its newest wishes: a list reloaded while it stands at its end pages on.
    void backToTop() {
        // The number of drags is bounded, so a list that will not move ends in a failed check and
        // not in an endless loop.
        for (int i = 0; i < 30 && list->tableView->contentOffset().y > 0; ++i)
            driver().scroll(*list->tableView, 0, -400);
    }
    // Drags the list slowly until its footer asks for the next page, and waits for it.
    void loadMore() {
        // The drags stop as soon as a request goes out, so one call asks for one page. The count
        // is compared with its value before, because earlier loads are recorded too.
        const size_t before = requestCount(kWishList);
        for (int i = 0; i < 20 && requestCount(kWishList) == before; ++i) driver().scroll(*list->tableView, 0, 400);
        ASSERT_TRUE(until([&] { return requestCount(kWishList) > before && idle(); }));
    }
};

TEST_F(WishListTest, PagesByTwentyAndTheFooterComesBackWithAFullFirstPage) {
    openList();
    ASSERT_EQ(list->dataList.size(), 20u);
    ASSERT_TRUE(list->loadMoreFooter);
    EXPECT_FALSE(list->loadMoreFooter->isHidden());
    EXPECT_EQ(driver().drawnTextFault("想要一台能拍星空的相机"), "");
    // Dragged to its end: pages 2 and 3, the last of 6 ending the list, and nothing after it.
    EXPECT_EQ(
        scrollToEnd(
            *list->tableView, kWishList, [&] { return idle(); }, [&] { return list->loadMoreFooter->isHidden(); }),
        2u);
    EXPECT_EQ(list->dataList.size(), 46u);
    EXPECT_EQ(server->lastRequest(kWishList)->data.value("pageNo", ""), "3");
    // Back from a wish near the top: page 1 again, and its later pages stay reachable.
    backToTop();
    // Called directly, as happens when the page above is closed. The reload replaces 46 rows with
    // the first 20, and the footer hidden at the last page has to return.
    list->viewWillAppear(false);
    ASSERT_TRUE(until([&] { return list->dataList.size() == 20 && loadingDone(); }));
    EXPECT_FALSE(list->loadMoreFooter->isHidden());
    // 20 and 20 more: the page number restarted with the reload, so the next request brings page
    // 2.
    loadMore();
    EXPECT_EQ(list->dataList.size(), 40u);
}

// Only a first page of exactly twenty wishes gets the load-more footer.
TEST_F(WishListTest, OnlyAFirstPageOfTwentyGetsTheLoadMoreFooter) {
    struct Case {
        int wishes;
        bool footer;
    };
    for (const Case& c : {Case{19, false}, Case{20, true}, Case{21, false}}) {
        SCOPED_TRACE(c.wishes);
        Json items = Json::array();
        // Counts down so the newest wish has the highest number and stands first, which is the
        // title looked for at the end of the case.
        for (int i = c.wishes; i > 0; --i)
            items.push_back({{"id", i},
                             {"wishTitle", "心愿" + std::to_string(i)},
                             {"wishContent", "想要一盏护眼台灯"},
                             {"createTime", "2026-01-01 09:00:00"}});
        // Used up by a single request, the first load that openList() makes.
        server->script(kWishList, Scripted::withJson(Json{{"status", "200"}, {"data", {{"items", items}}}}), 1);
        openList();
        EXPECT_EQ(list->dataList.size(), static_cast<size_t>(c.wishes));
        // A footer that was not created and one that is hidden both count as none.
        EXPECT_EQ(list->loadMoreFooter && !list->loadMoreFooter->isHidden(), c.footer);
        EXPECT_EQ(driver().drawnTextFault("心愿" + std::to_string(c.wishes)), "");
    }
}

// Two scrolls to the end while the next page is on its way ask for it once.
TEST_F(WishListTest, ScrollingToTheEndTwiceQuicklyLoadsOnePage) {
    openList();
    ASSERT_TRUE(list->loadMoreFooter && !list->loadMoreFooter->isHidden());
    const size_t before = requestCount(kWishList);
    // Holds page 2 back long enough for the second drag to happen while it is still loading.
    server->script(kWishList, Scripted::delayed(std::chrono::milliseconds(800)), 1);
    for (int i = 0; i < 20 && requestCount(kWishList) == before; ++i) driver().scroll(*list->tableView, 0, 400);
    driver().scroll(*list->tableView, 0, 400);
    ASSERT_TRUE(until([&] { return requestCount(kWishList) > before && idle(); }));
    // Gives a second request time to show itself before the count is compared.
    driver().wait(1);
    EXPECT_EQ(requestCount(kWishList), before + 1);
    EXPECT_EQ(server->lastRequest(kWishList)->data.value("pageNo", ""), "2");
    EXPECT_EQ(list->dataList.size(), 40u);
}

TEST_F(WishListTest, ADescriptionShowsTwoLinesAndEndsInAnEllipsisWhenLonger) {
    const std::string longer =
        "最好是旁轴的，带一支35mm镜头，成色九成新以上，快门和测光都要正常，皮腔没有漏光，取景器明亮干净，"
        "附带原厂皮套和说明书，价格在两千元以内。";
    // One description too long for its label and one that fits, so the cut and uncut cases stand
    // side by side.
    Json items = Json::array();
    items.push_back(
        {{"id", 2}, {"wishTitle", "复古胶片相机"}, {"wishContent", longer}, {"createTime", "2026-01-01 10:00:00"}});
    items.push_back({{"id", 1},
                     {"wishTitle", "护眼台灯"},
                     {"wishContent", "需要一款护眼台灯"},
                     {"createTime", "2026-01-01 09:00:00"}});
    server->script(kWishList, Scripted::withJson(Json{{"status", "200"}, {"data", {{"items", items}}}}), 1);
    openList();
    auto cellAt = [&](int row) {
        return std::dynamic_pointer_cast<KXMyDesireCell>(list->tableView->cellForRowAtIndexPath({0, row}));
    };
    auto cut = cellAt(0), whole = cellAt(1);
    ASSERT_TRUE(cut && whole);
    // Two lines of the long description, its end replaced by "…", all of them inside the label.
    EXPECT_TRUE(cut->descLab->isTextCut());
    const gfx::Rect drawn = cut->descLab->drawnTextRect();
    // Above 21 points the text takes more than one line, and the next check keeps both lines
    // within the label.
    EXPECT_GT(drawn.height(), 1.5 * 14);
    EXPECT_LE(drawn.height(), cut->descLab->bounds().height());
    EXPECT_EQ(driver().checkDrawnText(*cut->descLab), "");
    EXPECT_FALSE(whole->descLab->isTextCut());
    EXPECT_EQ(driver().drawnTextFault("需要一款护眼台灯"), "");
}

TEST_F(WishListTest, DeletingAWishShowsTheOutcomeAndReloadsTheFirstPage) {
    openList();
    // A second page is loaded first, so that falling back to 20 rows proves a reload from page 1
    // and not just a removed row.
    loadMore();
    // The top row's button has to be in reach, and the reloaded list must not stand at its end,
    // where it would ask for a further page.
    backToTop();
    auto newest = std::dynamic_pointer_cast<KXMyDesireCell>(list->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(newest);
    ASSERT_TRUE(driver().tap(*newest->deleteBtn));
    ASSERT_TRUE(until([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "确定要删除本条记录吗？");
    driver().answerAlert("确定");
    ASSERT_TRUE(driver().waitForText("删除成功"));
    ASSERT_TRUE(until([&] { return list->dataList.size() == 20 && loadingDone(); }));
    EXPECT_EQ(server->lastRequest(kDeleteWish)->data["id"], 46);
    // With 46 gone, 45 leads the reloaded page.
    EXPECT_EQ(list->dataList.front()->d_id, 45);
    ASSERT_TRUE(driver().waitForTextGone("删除成功"));

    // The first deletion went to the sandbox itself; this one meets a scripted failure and has to
    // say so.
    server->script(kDeleteWish, Scripted::reply("500", "忙"), 1);
    ASSERT_TRUE(tapText("删除"));
    driver().answerAlert("确定");
    ASSERT_TRUE(driver().waitForText("删除失败"));
}

TEST_F(WishListTest, NoWishesOrAFailedLoadShowTheEmptyPicture) {
    // An empty answer and a server error end in the same picture, and the loading indicator goes
    // away in both.
    for (bool failed : {false, true}) {
        SCOPED_TRACE(failed);
        server->script(kWishList,
                       failed ? Scripted::http(500)
                              : Scripted::withJson(Json{{"status", "200"}, {"data", {{"items", Json::array()}}}}),
                       1);
        // openList() would wait here for a wish that does not come.
        list = KXMyDesirePoolViewController::create();
        show(list);
        ASSERT_TRUE(driver().waitForText("你现在没有愿望哦，快去许个心愿吧~~~"));
        EXPECT_FALSE(hubShowing());
    }
    ASSERT_TRUE(tapText("去许愿"));
    EXPECT_TRUE(waitTop<KXMakeWishPoolViewController>());
}

using WishDetailTest = WishTestEnv;

TEST_F(WishDetailTest, HeaderAndFooterFollowPhotosReplyAndProducts) {
    // headerExtra is the header's height less that of its description, so the length of the text
    // does not matter. The two values differ by 110, the room the photos take. hint is null where
    // no product codes are expected.
    struct Case {
        int64_t id;
        double headerExtra;  // beyond the description
        bool footer;
        size_t codes;
        const char* hint;
    };
    // 46 has photos and one code; 42 has no photos and four codes; 45 shows a footer without
    // codes, which then holds the standing notice; 43 has photos but no footer.
    for (const Case& c : {Case{46, 266, true, 1, "长按二维码"}, Case{42, 156, true, 4, "长按二维码"},
                          Case{45, 156, true, 0, nullptr}, Case{43, 266, false, 0, nullptr}}) {
        SCOPED_TRACE(c.id);
        auto detail = openDetail(c.id);
        EXPECT_EQ(detail->headerView->frame().height() - detail->headerView->descLab->frame().height(), c.headerExtra);
        EXPECT_EQ(!detail->footerView->isHidden(), c.footer);
        EXPECT_EQ(detail->footerView->codeViews.size(), c.codes);
        if (c.hint)
            EXPECT_NE(detail->footerView->replyContentLab->text().find(c.hint), std::string::npos);
        else if (c.footer)
            EXPECT_EQ(detail->footerView->replyContentLab->text(),
                      "您的心愿我们已收到，商品正在采购中，到货后会第一时间通知您。");
        server->clearRequests();
    }
}

// A title of the 25 characters the form takes reads whole on the detail, over two lines, on both
// screens; what stands under it moves down as far.
TEST_F(WishDetailTest, TheLongestTitleTakesTwoLines) {
    const std::string title = "想要一台能拍星空的全画幅微单相机配大光圈超广角镜头";
    // Stored once through the service, then looked at on both screens.
    auto req = commit(KXMakeWishCommitRequest::create(), 0);
    req->wishTitle = title;
    ASSERT_FALSE(sendAndWait(req)->error);
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        signIn("100861");
        auto list = KXMyDesirePoolViewController::create();
        show(list);
        ASSERT_TRUE(until([&] { return loadingDone() && !list->dataList.empty(); }));
        // The sandbox gives the id, so the wish is found again by its title. Zero means it was not
        // on the first page.
        int64_t id = 0;
        for (auto& w : list->dataList)
            if (w->wishTitle == title) id = w->d_id;
        ASSERT_NE(id, 0);
        // The list's rows are of one height: the title ends in "…" there, as the description does.
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
        auto detail = openDetail(id);
        auto& header = *detail->headerView;
        EXPECT_EQ(driver().drawnTextFault(title), "");
        // Taller than 40 points, so the title has gone over to a second line.
        EXPECT_GT(header.titleLab->frame().height(), 40);
        EXPECT_GE(header.bottomLineView->frame().y(), header.titleLab->frame().maxY());
        EXPECT_GE(header.descLab->frame().y(), header.bottomLineView->frame().maxY());
        // The fixed part of 156 includes a title 24 high, so a taller one adds the difference: a
        // title of 48 would give 180.
        EXPECT_EQ(header.frame().height() - header.descLab->frame().height(),
                  156 + header.titleLab->frame().height() - 24);
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    }
}

TEST_F(WishDetailTest, CodesStandInThreeColumnsAndReadAsTheirProducts) {
    auto detail = openDetail(38);  // six products
    auto& codes = detail->footerView->codeViews;
    ASSERT_EQ(codes.size(), 6u);
    const double top = detail->footerView->replyContentLab->frame().maxY() + 10;
    // Code k stands in column k % 3 and row k / 3, with steps of 100 across and 90 down. For k = 4
    // that is column 1, row 1: {120, top + 90}.
    const gfx::Point expected[] = {{20, top}, {120, top}, {220, top}, {20, top + 90}, {120, top + 90}, {220, top + 90}};
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(codes[k]->frame().origin, expected[k]) << k;
    EXPECT_EQ(codes[0]->image().size(), gfx::Size(80, 80));
    auto texts = gfx::readQRCodes(codes[1]->image());
    // One code per picture, naming the same product that the long press opens below.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "vantoria&type=3&product_id=100057");

    // A long press opens that code's product once the finger lifts.
    ASSERT_TRUE(driver().longPress(*codes[1]));
    auto product = waitTop<KXProductDetailViewController>();
    ASSERT_TRUE(product);
    EXPECT_EQ(product->goodsId.value_or(""), "100057");
}

TEST_F(WishDetailTest, DeletingAsksFirstAndGoesBackWhenDone) {
    // The list is shown first and the detail pushed over it, so a finished deletion has a page to
    // go back to.
    auto list = KXMyDesirePoolViewController::create();
    show(list);
    ASSERT_TRUE(until([&] { return !list->dataList.empty() && loadingDone(); }));
    auto detail = KXMyDesireDetailViewController::create();
    detail->setDesireId(44);
    nav->pushViewController(detail, false);
    ASSERT_TRUE(until([&] { return !detail->dataList.empty() && loadingDone(); }));
    ASSERT_TRUE(tapId("wish.delete"));
    ASSERT_TRUE(until([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "是否删除");
    driver().answerAlert("取消");
    driver().waitIdle();
    // Cancelling sends nothing.
    EXPECT_EQ(requestCount(kDeleteWish), 0u);

    // The status says 200 but the message is not "Success!", which counts as a failure. The page
    // stays and keeps the message.
    server->script(kDeleteWish, Scripted::withJson(Json{{"status", "200"}, {"message", "Fail!"}}), 1);
    ASSERT_TRUE(tapId("wish.delete"));
    driver().answerAlert("确定");
    ASSERT_TRUE(until([&] { return alertShown() && alertMessage() == "删除失败"; }));
    EXPECT_EQ(detail->deleteReturnMessage, "Fail!");
    driver().answerAlert("取消");

    // The scripted reply is used up, so this time the sandbox deletes the wish.
    ASSERT_TRUE(tapId("wish.delete"));
    driver().answerAlert("确定");
    ASSERT_TRUE(untilSettled([&] { return top<KXMyDesirePoolViewController>() == list; }));
    // Going back reloads the list: 45 wishes remain, the first 20 are shown, and 44 is not among
    // them.
    ASSERT_TRUE(until([&] { return loadingDone() && list->dataList.size() == 20; }));
    for (auto& w : list->dataList) EXPECT_NE(w->d_id, 44);
}

class MakeWishTest : public WishTestEnv {
protected:
    std::shared_ptr<KXMakeWishPoolViewController> form;
    void openForm() {
        form = KXMakeWishPoolViewController::create();
        show(form);
        driver().waitIdle();
    }
    // Adds to what the view holds. Going through the keyboard makes the text pass the view's
    // length checks.
    void typeIn(const std::shared_ptr<ui::TextView>& view, const std::string& text) {
        ASSERT_TRUE(driver().tap(*view));
        ASSERT_TRUE(driver().typeText(text));
    }
    // As a member does: the keyboard goes, the form is scrolled to its end and "确定" tapped.
    bool tapConfirm() {
        form->view()->endEditing(true);
        // The layout is brought up to date first, because the offset is worked out from the
        // content height. max() keeps the offset at zero when the form is shorter than its table.
        auto& table = *form->tableView;
        table.layoutIfNeeded();
        table.setContentOffset({0, std::max(0.0, table.contentSize().height - table.frame().height())});
        driver().waitIdle();
        return tapId("wish.confirm");
    }
    void addPhoto(const std::string& file) {
        // photos has one entry more than there are photos, and that entry's place is the slot for
        // adding. With no photo yet the size is 1 and slot 0 is tapped; with two it is 3 and slot
        // 2 is tapped.
        ASSERT_TRUE(tapId("wish.photoSlot." + std::to_string(form->photos.size() - 1)));
        driver().answerAlert("相册");
        // The picker opens after the answer to the alert, and a file can be chosen once it is
        // open.
        ASSERT_TRUE(until([&] { return sdk::PhotoDevice::shared().pickingSource().has_value(); }));
        ASSERT_TRUE(sdk::PhotoDevice::shared().choose(file));
        driver().waitIdle();
    }
};

TEST_F(MakeWishTest, ConfirmWaitsForTitleDescriptionAndPhone) {
    openForm();
    // The phone is not typed in this test: the form already has the member's, so the title and the
    // description are what is missing.
    EXPECT_FALSE(form->confirmBtn->isEnabled());
    typeIn(form->headerView->nameTextView, "相");
    EXPECT_FALSE(form->confirmBtn->isEnabled());
    typeIn(form->headerView->descTextView, "机");
    EXPECT_TRUE(form->confirmBtn->isEnabled());
    ASSERT_TRUE(driver().tap(*form->headerView->nameTextView));
    // The title was a single character, so deleting it leaves the field empty and the button goes
    // off again.
    driver().deleteBackward();
    EXPECT_FALSE(form->confirmBtn->isEnabled());
}

TEST_F(MakeWishTest, TextsKeepTheirLimits) {
    openForm();
    auto& title = form->headerView->nameTextView;
    typeIn(title, std::string(24, 'a'));
    // One place is still free, yet the space is not taken. "b" then fills the 25th place and "c"
    // finds none.
    typeIn(title, " ");
    EXPECT_EQ(title->text(), std::string(24, 'a'));
    typeIn(title, "b");
    typeIn(title, "c");
    EXPECT_EQ(title->text(), std::string(24, 'a') + "b");
    EXPECT_EQ(form->headerView->nameCount->text(), "25/25");
    driver().deleteBackward();
    EXPECT_EQ(form->headerView->nameCount->text(), "24/25");
    // A paste that would pass the limit is refused whole.
    EXPECT_FALSE(form->headerView->textViewShouldChangeTextInRange(*title, {24, 0}, "xy"));

    fill("请输入姓名", "诸葛亮孔明先生字卧龙岗人");
    // Nine of the twelve characters typed are kept.
    EXPECT_EQ(form->nameField->text(), "诸葛亮孔明先生字卧");
}

// The title box holds the longest title, 25 characters, whole on both screens: nothing of it is
// scrolled out of its box, and the description's box stands below it.
TEST_F(MakeWishTest, TheTitleBoxHoldsTheLongestTitle) {
    for (const gfx::Size& screen : kScreens) {
        SCOPED_TRACE(screen.width);
        reopenOn(screen);
        openForm();
        auto& header = *form->headerView;
        typeIn(header.nameTextView, "想要一台能拍星空的全画幅微单相机配大光圈超广角镜头");
        EXPECT_EQ(header.nameCount->text(), "25/25");
        form->view()->endEditing(true);
        driver().waitIdle();
        auto& box = *header.nameTextView;
        // Content no taller than the box means there is nothing to scroll, and the offset below
        // confirms that typing did not move it.
        EXPECT_LE(box.contentSize().height, box.bounds().height()) << "the box scrolls";
        EXPECT_EQ(box.contentOffset().y, 0);
        EXPECT_GT(header.descTextView->frame().y(), box.frame().maxY());
        // The header grows with its boxes and ends 12 below the description.
        EXPECT_EQ(header.frame().height(), header.descTextView->frame().maxY() + 12);
        EXPECT_EQ(driver().checkScreenText(), std::vector<std::string>{});
    }
}

TEST_F(MakeWishTest, AWrongPhoneIsRefusedBeforeAnythingIsSent) {
    openForm();
    typeIn(form->headerView->nameTextView, "相机");
    typeIn(form->headerView->descTextView, "全画幅");
    fill("请输入联系电话", "12345");
    // The button asks for a number to be there, not for a correct one. The number is checked at
    // the tap, before any request is made.
    EXPECT_TRUE(form->confirmBtn->isEnabled());
    ASSERT_TRUE(tapConfirm());
    ASSERT_TRUE(until([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "手机号码不正确");
    EXPECT_EQ(requestCount(kAddWish), 0u);
}

TEST_F(MakeWishTest, PhotosShowNewestFirstAndASubmissionCarriesThoseLeft) {
    // The album lies in the test's own directory, filled with three pictures of different colours.
    sdk::PhotoDevice::shared().folder = dir.path() / "album";
    std::filesystem::create_directories(sdk::PhotoDevice::shared().folder);
    for (int i = 0; i < 3; ++i)
        photo(gfx::Color::rgb255(60 * i, 120, 200))
            .writePNG(sdk::PhotoDevice::shared().folder / ("p" + std::to_string(i) + ".png"));
    openForm();
    for (int i = 0; i < 3; ++i) addPhoto("p" + std::to_string(i) + ".png");
    // Three photos and the entry for adding, which sits at index 0. The photos follow in the order
    // picked: p0, p1, p2.
    ASSERT_EQ(form->photos.size(), 4u);
    auto cell = driver().find<KXMakeWishPoolThumbPhotosCell>();
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->imageBtns[3]->isHidden());  // no fourth place to add
    // Thumbnails run against the order of the vector: with three photos, button k shows photos[3 -
    // k], so button 0 shows p2.
    EXPECT_TRUE(
        cell->imageBtns[0]->backgroundImageForState(ui::ControlStateBit::Normal).sharesPixelsWith(form->photos[3]));

    // The second thumbnail is the second-newest photo; deleting it there removes exactly that one.
    const gfx::Image newest = form->photos[3], oldest = form->photos[1];
    // Slot 1 is photos[2], which is p1. Afterwards p0 is still at 1 and p2 has moved to 2, so
    // deleting by the slot's own number would remove the wrong photo.
    ASSERT_TRUE(tapId("wish.photoSlot.1"));
    ASSERT_TRUE(waitTop<PhotoBrowser>());
    ASSERT_TRUE(tapId("wish.browser.delete"));
    driver().answerAlert("删除照片");
    ASSERT_TRUE(untilSettled([&] { return top<KXMakeWishPoolViewController>() == form; }));
    ASSERT_EQ(form->photos.size(), 3u);
    EXPECT_TRUE(form->photos[1].sharesPixelsWith(oldest));
    EXPECT_TRUE(form->photos[2].sharesPixelsWith(newest));
    // With two photos left, the third slot is free again and shows for adding.
    EXPECT_FALSE(driver().find<KXMakeWishPoolThumbPhotosCell>()->imageBtns[2]->isHidden());

    typeIn(form->headerView->nameTextView, "相机");
    typeIn(form->headerView->descTextView, "全画幅微单");
    // The first submission fails, and the second is made without typing again, so texts and photos
    // must outlive the failure.
    server->script(kAddWish, Scripted::reply("500", "忙"), 1);
    ASSERT_TRUE(tapConfirm());
    EXPECT_FALSE(form->confirmBtn->isEnabled());  // no second submission on its way
    ASSERT_TRUE(until([&] { return alertShown(); }));
    EXPECT_EQ(alertMessage(), "提交失败");
    closeAlert();
    EXPECT_EQ(form->headerView->nameTextView->text(), "相机");
    ASSERT_TRUE(tapConfirm());
    // Waits for the success text itself and not just for an alert to be up.
    ASSERT_TRUE(until([&] { return alertShown() && alertMessage() == "提交成功"; }));
    auto rec = server->lastRequest(kAddWish);
    size_t files = 0;
    for (auto& p : rec->parts) files += p.filename.empty() ? 0 : 1;
    // The two photos left after the deletion; the entry for adding is not sent.
    EXPECT_EQ(files, 2u);
    // Neither contact field was typed; both come from the signed-in member.
    EXPECT_EQ(rec->field("contactMobile"), "13800138000");
    EXPECT_EQ(rec->field("contactName"), "张伟");
}
