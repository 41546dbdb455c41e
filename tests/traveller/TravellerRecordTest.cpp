/*
 * Checks how a traveller record is read from a reply, how it derives an age type and a child
 * ticket choice from its birthday and trip date, and what its requests put on the wire. The record
 * tests work on objects alone; the request tests go through the sandbox server and inspect what
 * was sent or parsed. A stored type of 3 means the type has not been worked out yet, and asking
 * for type() yields 0, 1 or 2.
 */
#include <gtest/gtest.h>

#include "HttpKit/Traveller/KXPassengerRequests.h"
#include "support/AppTestEnv.h"

// The traveller record: what it reads from a reply, its age type at the trip date, and its copy.
class TravellerRecordTest : public AppTestEnv {};

TEST_F(TravellerRecordTest, ReadsNumberBirthdayAndCountryFromTheReply) {
    struct Case {
        const char* name;
        fnd::Value dict;
        const char* cardID;
        const char* birthday;
        const char* country;
    };
    // An identity number supplies a birthday only when none was sent: 440304 19900115 3214 gives
    // 1990-01-15, and the 15-digit 440304 650312 321 gives 1965-03-12, with 19 put before the
    // year. An empty birthday counts as not sent. For the number it is the key that counts: an
    // empty certificateNumber still hides idcard. A country that is missing, "0" or not text
    // becomes "1".
    const Case cases[] = {
        {"18-digit identity card",
         {{"certificateCode", "01"}, {"certificateNumber", "440304199001153214"}, {"birthday", ""}},
         "440304199001153214",
         "1990-01-15",
         "1"},
        {"15-digit identity card",
         {{"certificateCode", "01"}, {"certificateNumber", "440304650312321"}, {"country", "0"}},
         "440304650312321",
         "1965-03-12",
         "1"},
        // Another document's number of the same length says nothing about the birthday.
        {"18-character passport",
         {{"certificateCode", "02"}, {"certificateNumber", "E12345199001153214"}, {"country", "12"}},
         "E12345199001153214",
         "",
         "12"},
        {"number under idcard",
         {{"certificateCode", "01"}, {"idcard", "440304198503123214"}},
         "440304198503123214",
         "1985-03-12",
         "1"},
        {"empty number wins over idcard",
         {{"certificateCode", "01"}, {"certificateNumber", ""}, {"idcard", "440304198503123214"}, {"country", "5"}},
         "",
         "",
         "5"},
        {"birthday sent is kept",
         {{"certificateCode", "01"}, {"certificateNumber", "440304198503123214"}, {"birthday", "1985-03-13"}},
         "440304198503123214",
         "1985-03-13",
         "1"},
        {"country not text", {{"country", fnd::Value::array()}}, "", "", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = KXPassengers::withDataInfo(c.dict);
        // Missing and empty values are treated alike here, so "" in the table covers both.
        EXPECT_EQ(p->cardID.value_or(""), c.cardID);
        EXPECT_EQ(p->birthday().value_or(""), c.birthday);
        EXPECT_EQ(p->country.value_or(""), c.country);
        // Reading the birthday does not settle the type; it stays at 3 until type() is asked for.
        EXPECT_EQ(p->storedType(), 3);
        EXPECT_FALSE(p->isSelected);
    }
}

TEST_F(TravellerRecordTest, AgeTypeIsMeasuredAtTheTripDate) {
    struct Case {
        const char* birthday;
        const char* trip;
        int64_t type;
    };
    // The test clock stands at 2026-01-01.
    const Case cases[] = {
        {"2014-06-01", "2016-06-01", 2}, {"2014-06-01", "2016-06-02", 1}, {"2004-06-01", "2016-06-01", 0},
        {"2004-06-01", "2016-05-31", 1}, {"2017-01-01", "2016-06-01", 2}, {"", "2016-06-01", 0},
        {"1990/01/01", "2016-06-01", 0}, {"2024-03-01", "", 2},           {"2024-01-01", "", 2},
        {"2023-12-31", "", 1},           {"2014-01-01", "not a day", 0},
    };
    // Both limits fall on a birthday. On the second birthday the type is still 2 and a day later
    // it is 1; on the twelfth it is already 0 and a day earlier still 1. A birthday after the trip
    // gives 2, and one that is empty or written with slashes gives 0. An empty trip date falls
    // back to the clock: 2024-01-01 is two years to the day, so 2, while 2023-12-31 gives 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.birthday) + " at " + c.trip);
        auto p = KXPassengers::create();
        p->setBirthday(std::string(c.birthday));
        p->setTripDate(std::string(c.trip));
        EXPECT_EQ(p->type(), c.type);
        // Type 2 counts as a child as well, and until someone chooses otherwise the ticket follows
        // the age.
        EXPECT_EQ(p->isChildren(), c.type != 0);
        EXPECT_EQ(p->buyChildren(), c.type != 0);
    }
}

TEST_F(TravellerRecordTest, TheTicketChoiceLastsUntilTheBirthdayOrTripDateChanges) {
    auto p = KXPassengers::create();
    p->setBirthday(std::string("2018-07-09"));
    p->setTripDate(std::string("2026-01-02"));
    ASSERT_EQ(p->type(), 1);
    // Setting the same two dates again must not undo this choice; only a different value does.
    p->setBuyChildren(false);
    p->setBirthday(std::string("2018-07-09"));
    p->setTripDate(std::string("2026-01-02"));
    EXPECT_FALSE(p->buyChildren());
    // The copy works its type out afresh, so the choice goes back to the child ticket.
    auto copy = p->copy();
    EXPECT_EQ(copy->storedType(), 3);
    EXPECT_TRUE(copy->buyChildren());
    p->setTripDate(std::string("2029-01-02"));
    // Aged ten on the new date, the traveller keeps type 1, yet the choice is reset: the changed
    // date does that, not a changed type.
    EXPECT_EQ(p->type(), 1);
    EXPECT_TRUE(p->buyChildren());
    p->setBirthday(std::string("1980-01-01"));
    EXPECT_EQ(p->type(), 0);
    EXPECT_FALSE(p->isChildren());
}

TEST_F(TravellerRecordTest, RequestsLeaveOutWhatTheyMayNotSend) {
    // Nobody signed in: the add request carries the envelope alone.
    auto add = KXAddPassengerRequest::create();
    add->realName = "王芳";
    add->certificateCode = "01";
    // The sandbox refuses a request without a member as signed out, which the request layer answers.
    add->sendReuqest([](const RequestResult&, const std::optional<fnd::Error>&) {});
    // Waits on the server's count and the in-flight flag, since the callback above records
    // nothing.
    ASSERT_TRUE(until([&] { return requestCount("/user/addContact.action") == 1 && !add->inFlight(); }));
    EXPECT_FALSE(sentHas("/user/addContact.action", "realName"));
    EXPECT_FALSE(sentHas("/user/addContact.action", "userId"));

    signIn("100861");
    auto del = KXDeletePassengerRequest::create();
    del->setUser_id(std::string("100861"));
    sendAndWait(del);
    // No contact id was set, so the field is absent and not sent empty. The member set through
    // setUser_id does not travel under that name either.
    EXPECT_FALSE(sentHas("/user/deleteContact.action", "contactId"));
    EXPECT_FALSE(sentHas("/user/deleteContact.action", "user_id"));
}

TEST_F(TravellerRecordTest, ListRepliesWithoutTravellersGiveAnEmptyList) {
    signIn("100861");
    // An empty array, an object and plain text each come with status 200, so the reply counts as a
    // success whose list is empty, not as a failure.
    const fnd::Value datas[] = {fnd::Value::array(), fnd::Value::object(), "text"};
    for (const auto& data : datas) {
        // Scripted for one request only, so every pass uses up its own reply and the request after
        // the loop reaches the sandbox's own data.
        server->script("/user/queryContactList.action", sandbox::Scripted::withJson({{"status", 200}, {"data", data}}),
                       1);
        auto list = KXGetAllPassengerListRequest::create();
        auto out = sendAndWait(list);
        auto reply = out->result.as<KXPassengerListResponse>();
        ASSERT_TRUE(reply) << data.dump();
        EXPECT_TRUE(reply->passengerList.empty()) << data.dump();
    }
    // The sandbox's own list: the member's travellers in the order they were added.
    auto out = sendAndWait(KXGetAllPassengerListRequest::create());
    auto reply = out->result.as<KXPassengerListResponse>();
    ASSERT_TRUE(reply);
    // Stops the test here on a short list, before the indexes below could run past its end.
    ASSERT_EQ(reply->passengerList.size(), 5u);
    EXPECT_EQ(reply->passengerList[0]->name.value_or(""), "张伟");
    EXPECT_EQ(reply->passengerList[0]->birthday().value_or(""), "1985-03-12");
    EXPECT_EQ(reply->passengerList[3]->cardName.value_or(""), "护照");
}
