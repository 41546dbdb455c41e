/*
 * Checks which addresses receive the member's parameters. A signed-in member's link to the test
 * server gets user id, token and app source appended, while an address with another host, port or
 * scheme comes back unchanged. The host check and the signing are tested side by side, since a
 * token must go only where the host check says yes.
 */
#include "kit/SignedLink.h"
#include "support/AppTestEnv.h"

TEST_F(AppTestEnv, MemberParametersGoOnlyToTheClubsHosts) {
    signIn("100861");
    std::string club = server->baseUrl() + "/mall/v2/activity/spring.html?id=3";
    std::string signedUrl = signedMemberURL(club);
    // The link already has a query, so the parameters join with "&" rather than "?". Matching at
    // position 0 also proves that the original address is kept whole in front.
    EXPECT_EQ(signedUrl.rfind(club + "&user_id=100861&app_key=", 0), 0u) << signedUrl;
    EXPECT_NE(signedUrl.find("&token=" + *KXUserInfo::storedToken()), std::string::npos);
    EXPECT_NE(signedUrl.find("&app_from=IOS"), std::string::npos);
    // The club's host name on another port or scheme is another server.
    std::string port = std::to_string(server->port());
    // One of these hosts merely begins with the club's address, so comparing prefixes would not be
    // enough.
    for (const std::string& other :
         {std::string("http://evil.example.com/page"), std::string("http://127.0.0.1.evil.example.com/page"),
          std::string("javascript:alert(1)"), std::string(""), std::string("http://127.0.0.1:1/mall/v2/a.html"),
          std::string("http://127.0.0.1/mall/v2/a.html"), "https://127.0.0.1:" + port + "/mall/v2/a.html",
          "ftp://127.0.0.1:" + port + "/mall/v2/a.html"})
        EXPECT_EQ(signedMemberURL(other), other);
    EXPECT_TRUE(isClubHost("HTTP://127.0.0.1:" + port + "/lottery/x"));
    // Without a stored token even the club's own address is returned as it was.
    KXUserInfo::setStoredToken(std::nullopt);
    EXPECT_EQ(signedMemberURL(club), club);
}

// Schemes and hosts are compared without case: the club's host however written is the club's, and
// any other host however written is not.
TEST_F(AppTestEnv, TheClubsOwnHostsCompareWithoutCase) {
    signIn("100861");
    const std::string port = std::to_string(server->port());
    const std::pair<std::string, bool> cases[] = {
        {"HTTP://127.0.0.1:" + port + "/mall/v2/activity/spring.html", true},
        {"Http://127.0.0.1:" + port + "/lottery/x", true},
        {"HTTPS://127.0.0.1:" + port + "/mall/v2/a.html", false},
        {"HTTP://EVIL.example.com/page", false},
        {"Https://Evil.Example.com:" + port + "/page", false},
    };
    for (const auto& [address, club] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(isClubHost(address), club);
        const std::string signedUrl = signedMemberURL(address);
        if (club)
            EXPECT_NE(signedUrl.find("&token=" + *KXUserInfo::storedToken()), std::string::npos);
        else
            EXPECT_EQ(signedUrl, address) << "the token went to another host";
    }
}
