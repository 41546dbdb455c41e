// What one member may keep in the local picture store is bounded.
#include "SandboxTestSupport.h"
#include "sandbox/lib/mall/PictureDrawing.h"

namespace sandboxtest {

// Both helpers work over HTTP, so the quota is checked by the statuses and files a client would
// see.
class LocalUploadQuotaTest : public SandboxTest {
protected:
    std::string uploadToken(const std::string& device) {
        // A reply without Data gives an empty token, which the test rules out before it uploads
        // with it.
        Json reply =
            parse(client->Get("/o2o/merchant/Merchants/Get7NiuUpToken", installationHeaders(settings, device)));
        return reply.value("Data", std::string());
    }
    int store(const std::string& token, const std::string& key, const std::string& bytes) {
        httplib::MultipartFormDataItems items = {
            {"token", token, "", ""}, {"key", key, "", ""}, {"file", bytes, key, "image/jpeg"}};
        auto r = client->Post("/o2o/upload", items);
        // No response at all counts as 0, which matches neither the 200 nor the 403 expected
        // below.
        return r ? r->status : 0;
    }
};

// Past the member's bytes an upload is refused and nothing of it kept; another member still stores.
TEST_F(LocalUploadQuotaTest, AnUploadPastTheMembersStoredBytesIsRefused) {
    sandbox::PictureJob job;
    job.kind = "a", job.width = 160, job.height = 160, job.title = "评";
    const std::string jpeg = sandbox::drawPicture(job);
    ASSERT_GT(jpeg.size(), 100u);
    // The limit is exactly three pictures: for a 2,000-byte jpeg it is 6,000, so the third upload
    // just fits and a fourth would need 8,000. The sessions are created after this restart, on the
    // server that has the limit.
    restartWith([&](Json& s) { s["sandbox"]["localUploadMemberBytes"] = static_cast<std::int64_t>(jpeg.size() * 3); });
    const std::string mine = "0a0b0c0d0e0f10111213141516171819", theirs = "1a1b1c1d1e1f20212223242526272829";
    server->createSession("100861", mine);
    server->createSession("100862", theirs);
    const std::string token = uploadToken(mine);
    ASSERT_FALSE(token.empty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(store(token, "userComment_100861_image0_20260101080000_" + std::to_string(i), jpeg), 200) << i;
    // The key is a new one, so the refusal cannot be put down to a repeated name.
    const std::string over = "userComment_100861_image0_20260101080000_3";
    EXPECT_EQ(store(token, over, jpeg), 403);
    auto served = client->Get(("/o2o/upload/" + over).c_str());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 404);
    // The same bytes are accepted under the second member's token, so the full quota belongs to
    // the first member and not to the whole store.
    EXPECT_EQ(store(uploadToken(theirs), "userComment_100862_image0_20260101080000_0", jpeg), 200);
}

}  // namespace sandboxtest
