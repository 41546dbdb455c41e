// One sandbox a state folder, and what it keeps there: pictures by their path, so a start on
// another port serves them still.
#include "TravelSandbox.h"
#include "sandbox/lib/routes/Account.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sandboxtest {

class StateFolderTest : public TravelSandboxTest {
protected:
    // The folder's routes' state document as an earlier version wrote it: two membership orders and a
    // text message in its "account" part.
    void writeEarlierDocument() {
        Sandbox first = openSandbox();
        first.server->withState([](Json& root) { return root["account"]["nextOrder"] = 3; });
        close(first);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((state.path() / "sandbox.sqlite").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, "SELECT body FROM docs WHERE name = 'state'", -1, &read, nullptr);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(read, 0));
        Json doc = Json::from_cbor(bytes, bytes + sqlite3_column_bytes(read, 0));
        sqlite3_finalize(read);
        doc["account"]["orders"] =
            Json::array({{{"orderId", "900001"},
                          {"orderCode", "UP202601010001"},
                          {"userId", kMember},
                          {"kind", "upgrade"},
                          {"status", "closed"}},
                         {{"orderId", "900002"}, {"orderCode", "XF900002"}, {"userId", kMember}, {"kind", "renewal"}}});
        doc["account"]["sms"] = Json::array({{{"phone", "13700000008"},
                                              {"purpose", "login"},
                                              {"code", "246810"},
                                              {"text", "您正在登录锦葵坊，验证码246810，5分钟内有效。"},
                                              {"issuedAt", clockAt.load()},
                                              {"used", false},
                                              {"wrong", 0}}});
        std::vector<std::uint8_t> body = Json::to_cbor(doc);
        sqlite3_stmt* write = nullptr;
        sqlite3_prepare_v2(db, "UPDATE docs SET body = ?1 WHERE name = 'state'", -1, &write, nullptr);
        sqlite3_bind_blob(write, 1, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
        sqlite3_close(db);
    }
    // The membership orders' codes the account routes hold.
    static std::vector<std::string> accountOrderCodes(sandbox::Server& server) {
        std::vector<std::string> codes;
        for (const auto& o : sandbox::accountOrders(server)) codes.push_back(o.value("orderCode", ""));
        return codes;
    }
    // The bytes at a whole address, fetched as the app's picture loader would.
    static std::optional<std::string> fetch(const std::string& address) {
        const std::string root = "http://127.0.0.1:";
        if (address.rfind(root, 0) != 0) return std::nullopt;
        const auto slash = address.find('/', root.size());
        if (slash == std::string::npos) return std::nullopt;
        httplib::Client c("127.0.0.1", std::stoi(address.substr(root.size(), slash - root.size())));
        c.set_connection_timeout(5, 0);
        auto r = c.Get(address.substr(slash));
        if (!r || r->status != 200) return std::nullopt;
        return r->body;
    }
    static std::string picture(const char* title) {
        sandbox::PictureJob job;
        job.kind = "a", job.width = 160, job.height = 160, job.title = title;
        return sandbox::drawPicture(job);
    }
    // The member's portrait uploaded from the mine tab.
    void uploadPortrait(Sandbox& s, const std::string& bytes) {
        Signed envelope = sign(s, "", {});
        httplib::MultipartFormDataItems items;
        for (const auto& [name, value] : envelope.fields) items.push_back({name, value, "", ""});
        items.push_back({"userHead", bytes, "head.jpg", "image/jpeg"});
        Json uploaded = parse(s.client->Post("/file/userImageUpload.action", envelope.headers, items));
        EXPECT_EQ(uploaded["status"], "200") << uploaded.dump();
    }
    // A comment "环境不错" with one photo on a bill of merchant 1001 paid in coupons; its number.
    std::string postLocalComment(Sandbox& s, const std::string& photo) {
        const std::string key = "userComment_100861_image0_20260101080000_a1";
        Json token = parse(
            s.client->Get("/o2o/merchant/Merchants/Get7NiuUpToken", installationHeaders(settings, kImei, stamp())));
        httplib::MultipartFormDataItems upload = {
            {"token", token.value("Data", ""), "", ""}, {"key", key, "", ""}, {"file", photo, key, "image/jpeg"}};
        auto stored = s.client->Post("/o2o/upload", upload);
        EXPECT_TRUE(stored && stored->status == 200) << token.dump();
        Json bill = tool(s, "/sandbox/local/merchant-order?member=100861&merId=1001&amount=0&coupon=5");
        const std::string o2o = bill["data"].value("O2O_Order_Number", "");
        Json posted = local(s, "/o2o/merchant/v3/Merchants/AddComment", "localMerchantAppKey", "localMerchantSecret",
                            Json{{"userId", kMember},
                                 {"orderType", "1"},
                                 {"orderId", o2o},
                                 {"merId", "1001"},
                                 {"stars", 5},
                                 {"content", "环境不错"},
                                 {"photos", Json::array({{{"Url", key}}})}});
        EXPECT_EQ(posted.value("code", -1), 0) << posted.dump();
        return o2o;
    }
    // That comment as merchant 1001's comments show it.
    Json localComment(Sandbox& s) {
        Json comments = parse(s.client->Get("/o2o/merchant/Merchants/Comments?MerId=1001&pageIndex=1&pageSize=20",
                                            installationHeaders(settings, kImei, stamp())));
        for (const auto& c : comments["Data"])
            if (c.value("content", "") == "环境不错") return c;
        ADD_FAILURE() << comments.dump();
        return Json::object();
    }
    // The member's record as the mine tab reads it.
    Json memberRecord(Sandbox& s) { return send(s, "/user/queryUserInfo.action", sign(s, "", {}, "{}"))["data"]; }
    // A loopback port free now (`s` holds its own, so it is another one).
    static int anotherPort(const Sandbox& s) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), size), 0);
        EXPECT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size), 0);
        ::close(fd);
        const int free = ntohs(at.sin_port);
        EXPECT_NE(free, s.server->port());
        return free;
    }
    // The pictures of the member's hotel order as the order list shows them.
    Json listedHotel(Sandbox& s, const std::string& orderId) {
        const Json orders = list(s, "03");
        const Json* o = orderIn(orders, orderId);
        if (!o) ADD_FAILURE() << orders.dump();
        return o ? (*o)["orderItemPOList"][0] : Json::object();
    }
};

// Two sandboxes over one folder would each write back the balances they hold: the second is
// refused at once, naming the folder, and the first goes on serving and paying.
TEST_F(StateFolderTest, ASecondSandboxOverTheFolderIsRefusedAndTheFirstGoesOn) {
    Sandbox first = openSandbox();
    sandbox::Server second(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
    try {
        second.keepStateIn(state.path());
        ADD_FAILURE() << "a second sandbox took the folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(state.path().string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("in use by another sandbox"), std::string::npos) << e.what();
    }
    EXPECT_EQ(wallet(first), "326.50");
    Json flowers = orderFlowers(first);
    ASSERT_FALSE(flowers.empty());
    Json paid = confirm(first, "04", flowers.value("orderId", ""), flowers.value("orderCode", ""), "476.000000",
                        "326.500000", "ZFB_APP");
    EXPECT_EQ(paid["status"], "200") << paid.dump();
    EXPECT_EQ(wallet(first), "0.00");
    close(first);
    // Once the first is gone, the folder is free for the next.
    Sandbox next = openSandbox();
    EXPECT_EQ(wallet(next), "0.00");
    close(next);
}

// A portrait and a local comment's photo, kept by one start, load after a start on another port;
// the portrait a member uploaded is no part of the routes' state document.
TEST_F(StateFolderTest, UploadedPicturesLoadAfterAStartOnAnotherPort) {
    const std::string portrait = picture("像"), photo = picture("评");
    Sandbox first = openSandbox();
    first.token = first.server->createSession(kMember, kImei);
    uploadPortrait(first, portrait);
    EXPECT_FALSE(first.server->readState([](const Json& root) { return root.contains("portraits"); }));
    postLocalComment(first, photo);
    close(first);

    Sandbox second = openSandbox();
    second.token = second.server->createSession(kMember, kImei);
    const std::string base = second.server->baseUrl();
    const std::string logo = memberRecord(second)["userLogo"].value("imageUrl", "");
    EXPECT_EQ(logo, base + "/images/portrait/100861v1_");
    EXPECT_EQ(fetch(logo + "160X160.jpg"), portrait);
    const Json mine = localComment(second);
    EXPECT_EQ(mine.value("head_pic", ""), base + "/images/portrait/100861v1_160X160.jpg");
    ASSERT_EQ(mine["pics"].size(), 1u);
    EXPECT_EQ(fetch(mine["pics"][0].value("Url", "")), photo);
    close(second);
}

// A start keeps no text with its own address (a restart serves elsewhere): the hotel order booked and
// the member's history keep their hotels' pictures by path, which load after a start on another port.
TEST_F(StateFolderTest, AHotelOrdersPicturesLoadAfterAStartOnAnotherPort) {
    Sandbox first = openSandbox();
    first.token = first.server->createSession(kMember, kImei);
    const std::string firstAddress = "127.0.0.1:" + std::to_string(first.server->port());
    uploadPortrait(first, picture("像"));
    postLocalComment(first, picture("评"));
    const std::string orderId = bookHotel(first).value("orderId", "");
    ASSERT_FALSE(orderId.empty());
    bookFlight(first);
    orderFlowers(first);
    EXPECT_EQ(listedHotel(first, orderId).value("hotelLogo", ""),
              "http://" + firstAddress + "/hotel/img/300001_240X240.jpg");
    const int next = anotherPort(first);
    close(first);
    std::string held;
    for (const auto& text : textsHolding(state.path(), firstAddress)) held += "\n  " + text;
    EXPECT_EQ(held, "") << "texts holding " << firstAddress;

    Sandbox second = openSandbox(next);
    const std::string base = second.server->baseUrl();
    const Json hotel = listedHotel(second, orderId);
    EXPECT_EQ(hotel.value("hotelLogo", ""), base + "/hotel/img/300001_240X240.jpg");
    EXPECT_EQ(hotel.value("pictureSmallUrl", ""), base + "/hotel/img/300001_120X120.png");
    const auto logo = fetch(hotel.value("hotelLogo", "")), small = fetch(hotel.value("pictureSmallUrl", ""));
    ASSERT_TRUE(logo && small);
    EXPECT_EQ(logo->substr(0, 3), "\xFF\xD8\xFF");  // a JPEG
    EXPECT_EQ(small->substr(0, 8), "\x89PNG\r\n\x1A\n");
    close(second);
}

// An earlier version kept the membership orders and the text messages in the routes' state
// document: the first start takes them into rows of their own, once, and the document holds them no
// more; the code it kept still signs the member in.
TEST_F(StateFolderTest, AnEarlierDocumentsOrdersAndMessagesAreTakenIntoRows) {
    writeEarlierDocument();
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "the first start" : "the next");
        Sandbox s = openSandbox();
        EXPECT_FALSE(s.server->readState([](const Json& root) {
            const Json account = root.value("account", Json::object());
            return account.contains("orders") || account.contains("sms");
        }));
        const Json orders = sandbox::accountOrders(*s.server);
        ASSERT_EQ(orders.size(), 2u) << orders.dump();
        EXPECT_EQ(orders[0].value("orderCode", ""), "UP202601010001");
        EXPECT_EQ(orders[0].value("status", ""), "closed");
        EXPECT_EQ(orders[1].value("orderCode", ""), "XF900002");
        EXPECT_EQ(sandbox::smsLog(*s.server),
                  Json::array({{{"phone", "13700000008"},
                                {"purpose", "login"},
                                {"code", "246810"},
                                {"text", "您正在登录锦葵坊，验证码246810，5分钟内有效。"}}}));
        EXPECT_EQ(s.server->readState(
                      [](const Json& root) { return root.value("account", Json::object()).value("nextOrder", 0); }),
                  3);
        if (start == 1) {
            Json signedIn =
                send(s, "/user/experienceUserLogin.action",
                     sign(s, "", {},
                          Json{{"mobilephone", "13700000008"}, {"checkCode", "246810"}, {"invitationCode", "VT2026"}}
                              .dump()));
            EXPECT_EQ(signedIn["status"], "200") << signedIn.dump();
        }
        close(s);
    }
}

// The move of an earlier document's orders and messages into rows whose commit the database refuses
// (as a full disk would) stops the start, naming the folder: the club never serves without them. The
// next start, the disk free, moves them and serves.
TEST_F(StateFolderTest, AStartWhoseMoveOfAnEarlierDocumentIsNotKeptStops) {
    writeEarlierDocument();
    {
        sandbox::Server refused(settings, sandbox::defaultDataDir(testsupport::sourceDir()));
        refused.stateDatabase().refuseCommit(1);
        try {
            refused.keepStateIn(state.path());
            ADD_FAILURE() << "the start went on without the rows";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot move the orders and messages an earlier version kept in the state folder " +
                          state.path().string() + " into rows of their own: the database did not keep the change");
        }
        EXPECT_EQ(refused.stateDatabase().refusedCommits(), 1u);
    }
    Sandbox s = openSandbox();
    EXPECT_EQ(accountOrderCodes(*s.server), (std::vector<std::string>{"UP202601010001", "XF900002"}));
    // The code the document kept signs the member in.
    Json signedIn =
        send(s, "/user/experienceUserLogin.action",
             sign(s, "", {},
                  Json{{"mobilephone", "13700000008"}, {"checkCode", "246810"}, {"invitationCode", "VT2026"}}.dump()));
    EXPECT_EQ(signedIn["status"], "200") << signedIn.dump();
    close(s);
}

// Rows an earlier version stored with the whole address of its run are served on this run's root.
TEST_F(StateFolderTest, AnEarlierRunsWholeAddressesAreServedOnTheCurrentRoot) {
    const std::string photo = picture("评");
    Sandbox first = openSandbox();
    first.token = first.server->createSession(kMember, kImei);
    const std::string o2o = postLocalComment(first, photo);
    const std::string hotelOrder = bookHotel(first).value("orderId", "");
    close(first);
    onLedgerFile(
        "UPDATE local_comments SET head_pic = 'http://127.0.0.1:4567/images/portrait/100861_160X160.jpg', "
        "pics = replace(pics, '{sandbox}', 'http://127.0.0.1:4567');"
        "UPDATE local_orders SET mer_logo = 'http://127.0.0.1:4567/o2o/merchant/img/logo1001.png' WHERE o2o = '" +
        o2o +
        "';"
        "UPDATE travel_orders SET record = replace(record, '{sandbox}', 'http://127.0.0.1:4567')");

    Sandbox second = openSandbox();
    second.token = second.server->createSession(kMember, kImei);
    const std::string base = second.server->baseUrl();
    const Json mine = localComment(second);
    EXPECT_EQ(mine.value("head_pic", ""), base + "/images/portrait/100861_160X160.jpg");
    ASSERT_EQ(mine["pics"].size(), 1u);
    EXPECT_EQ(fetch(mine["pics"][0].value("Url", "")), photo);
    Json paid = orderCentre(second, "vtrorder/OrderList", {{"Status", "1"}, {"PageIndex", "1"}, {"PageSize", "10"}});
    const Json* bill = nullptr;
    for (const auto& o : paid["Data"]["Details"])
        if (o.value("O2O_Order_Number", "") == o2o) bill = &o;
    ASSERT_TRUE(bill) << paid.dump();
    EXPECT_EQ(bill->value("MerchantsLogo", ""), base + "/o2o/merchant/img/logo1001.png");
    const Json hotel = listedHotel(second, hotelOrder);
    EXPECT_EQ(hotel.value("hotelLogo", ""), base + "/hotel/img/300001_240X240.jpg");
    EXPECT_EQ(fetch(hotel.value("pictureSmallUrl", "")).has_value(), true);
    close(second);
}

}  // namespace sandboxtest
