/*
 * Checks how address records are read and shown, then sends the address and region requests to the
 * sandbox server. The record test needs no server. The fixture signs in member 100861, and the
 * tests after it look at both the parsed reply and the fields the server received. Changes are
 * confirmed by fetching the list again, not just by the reply to the change.
 */
#include "HttpKit/User/KXAddAdressRequest.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "HttpKit/User/KXDelAddressRequest.h"
#include "HttpKit/User/KXGetAdressListRequest.h"
#include "HttpKit/User/KXGetMslselectionRequest.h"
#include "HttpKit/User/KXUpdateAddressRequest.h"
#include "support/AppTestEnv.h"

// The three readers take different keys for the same things: the name is `consignee` in an order,
// `realName` in the second form. Where a region name holds tabs, its parts become province, city
// and area in that order.
TEST(AddressRecord, ItsThreeFormsAndTheTextsMadeFromThem) {
    KXAddressInfo order;
    order.initWithDataInfo({{"addr_id", "5001"},
                            {"consignee", "张伟"},
                            {"region_id", "440305"},
                            {"region_name", "广东省\t深圳市\t南山区"},
                            {"address", "科技园南区18号"},
                            {"telephone", "0755-86001234"},
                            {"phone_mob", 13800138000}});
    EXPECT_EQ(order.provinceName, std::optional<std::string>("广东省"));
    EXPECT_EQ(order.cityName, std::optional<std::string>("深圳市"));
    EXPECT_EQ(order.areaName, std::optional<std::string>("南山区"));
    // The tabs are dropped when the parts are joined for display, whereas the invoice text below
    // keeps the region name as it came, tabs included.
    EXPECT_EQ(order.fullRegion(), "广东省深圳市南山区");
    EXPECT_EQ(order.fullAddress(), "广东省深圳市南山区科技园南区18号");
    EXPECT_EQ(order.addressDetail(), order.fullRegion());
    // A number is not text: the telephone stands in.
    EXPECT_EQ(order.phoneMobile, std::optional<std::string>("0755-86001234"));
    EXPECT_EQ(order.displayForInvoice(), std::optional<std::string>("广东省\t深圳市\t南山区 科技园南区18号 张伟"));
    EXPECT_EQ(order.checkValid(), std::nullopt);

    KXAddressInfo centre;
    centre.initWithOrderAddrInfo(
        {{"realName", "李娜"}, {"region", "310104"}, {"regionName", "上海市\t徐汇区"}, {"mobile", "13912345678"}});
    // Two parts fill province and city and leave the area empty; they are not shifted to the right
    // to suit a municipality.
    EXPECT_EQ(centre.consignee, std::optional<std::string>("李娜"));
    EXPECT_EQ(centre.provinceName, std::optional<std::string>("上海市"));
    EXPECT_EQ(centre.cityName, std::optional<std::string>("徐汇区"));
    EXPECT_FALSE(centre.areaName);
    EXPECT_EQ(centre.checkValid(), std::optional<std::string>("请完善收货地址"));

    auto list = KXAddressInfo::initWithDictionary({{"addressId", "5002"},
                                                   {"regionId", "440300"},
                                                   {"regionName", "深圳市"},
                                                   {"areaId", "440305"},
                                                   {"areaName", "南山区"},
                                                   {"isDefault", true}});
    // When an area is given it replaces the region: 440305 wins over 440300, and the name follows
    // it, so id and name stay at the same level.
    EXPECT_EQ(list->addr_id, std::optional<std::string>("5002"));
    EXPECT_EQ(list->regionId, std::optional<std::string>("440305"));
    EXPECT_EQ(list->regionName, std::optional<std::string>("南山区"));
    EXPECT_TRUE(list->isDefault);
    auto onlyName = KXAddressInfo::initWithDictionary({{"regionName", "东莞市"}, {"consignee", "刘洋"}});
    // A region name without tabs still shows as the full region, but does not make the address
    // complete.
    EXPECT_EQ(onlyName->fullRegion(), "东莞市");
    EXPECT_EQ(onlyName->checkValid(), std::optional<std::string>("请完善收货地址"));
    // An empty record lacks everything, yet the message asks for the region: that check comes
    // before the one for the remaining details.
    EXPECT_EQ(KXAddressInfo::create()->checkValid(), std::optional<std::string>("请设置配送区域"));
    EXPECT_FALSE(KXAddressInfo::create()->displayForInvoice());

    // The copy is a separate record, so an edit to it must not reach the one in the list.
    auto copy = list->copy();
    copy->consignee = "别人";
    EXPECT_FALSE(list->consignee);
}

class AddressRequests : public AppTestEnv {
protected:
    void SetUp() override {
        AppTestEnv::SetUp();
        signIn("100861");
    }
    // Sends a new request at each call, so the result shows the server's present state. A failed
    // request and a reply without a list both come back as an empty vector; tests must check the
    // size before indexing.
    std::vector<std::shared_ptr<KXAddressInfo>> list() {
        auto out = sendAndWait(KXGetAdressListRequest::create());
        auto reply = out->result.as<KXGetAdressListResponse>();
        return reply && reply->addressList ? *reply->addressList : std::vector<std::shared_ptr<KXAddressInfo>>{};
    }
};

TEST_F(AddressRequests, ListAddUpdateAndDeleteTheMembersOwnAddresses) {
    auto book = list();
    ASSERT_EQ(book.size(), 3u);
    EXPECT_TRUE(book[0]->isDefault);
    EXPECT_EQ(book[0]->fullRegion(), "广东省深圳市南山区");
    EXPECT_EQ(server->lastRequest("/user/queryAddresses.action")->field("version"), "1.0.1");
    EXPECT_EQ(sent("/user/queryAddresses.action", "userId"), "100861");

    // Only the district's name is set, but the record that comes back has the full path down to
    // 天河区. The postcode is never set, and an unset field must be left out of the form, not sent
    // empty.
    auto add = KXAddAdressRequest::create();
    add->consignee = "张伟";
    add->region_id = "440106";
    add->region_name = "天河区";
    add->address = "天河路385号";
    add->phone_mob = "13800138000";
    auto added = sendAndWait(add)->result.as<KXAddAdressResponse>()->adressInfo;
    ASSERT_TRUE(added);
    EXPECT_EQ(added->fullRegion(), "广东省广州市天河区");
    EXPECT_FALSE(added->isDefault);
    EXPECT_FALSE(sentHas("/user/addAddressDetail.action", "zipcode"));

    // The edit screen's record: its area goes as the region; made the default, it comes first.
    added->consignee = "张伟（公司）";
    added->isDefault = true;
    auto update = KXUpdateAddressRequest::create();
    update->setAddressInfo(added);
    auto updated = sendAndWait(update);
    ASSERT_FALSE(updated->error) << updated->error->domain;
    // These read the last request sent to the update path. `region_id` 440106 travels as
    // `regionId`, and the flag as the text "1".
    EXPECT_EQ(sent("/user/updateAddressDetail.action", "addrId"), *added->addr_id);
    EXPECT_EQ(sent("/user/updateAddressDetail.action", "regionId"), "440106");
    EXPECT_EQ(sent("/user/updateAddressDetail.action", "isDefault"), "1");
    EXPECT_EQ(sent("/user/updateAddressDetail.action", "businessType"), "01");
    book = list();
    ASSERT_EQ(book.size(), 4u);
    EXPECT_EQ(book[0]->addr_id, added->addr_id);
    EXPECT_EQ(book[0]->consignee, std::optional<std::string>("张伟（公司）"));
    // Making the new address the default takes the flag from the one that now follows it.
    EXPECT_FALSE(book[1]->isDefault);

    auto del = KXDelAddressRequest::create();
    del->addr_id = added->addr_id;
    EXPECT_FALSE(sendAndWait(del)->error);
    EXPECT_EQ(sent("/user/deleteAddress.action", "addressId"), *added->addr_id);
    book = list();
    ASSERT_EQ(book.size(), 3u);
    // With the default deleted, the address that is now first carries the flag, so a member who
    // still has addresses is not left without a default.
    EXPECT_TRUE(book[0]->isDefault);
}

TEST_F(AddressRequests, TheServerRefusesIncompleteAddressesAndOtherMembersOnes) {
    // Every row is wrong in a single field, so the message shows which check refused it.
    struct Case {
        const char *region, *consignee, *address, *phone, *message;
    };
    // 440300 is a whole city, not a district, and 999999 is no known region; both get the same
    // message. The long name has 21 characters, one over the limit. A landline is refused here,
    // although the record above accepts a telephone in place of a mobile number.
    const Case cases[] = {
        {"440300", "张伟", "科技园", "13800138000", "请选择完整的配送区域"},
        {"999999", "张伟", "科技园", "13800138000", "请选择完整的配送区域"},
        {"440305", "", "科技园", "13800138000", "请填写收货人姓名"},
        {"440305", "张伟", "", "13800138000", "请填写详细地址"},
        {"440305", "欧阳慕容雪晴代收转交前台值班室保安大叔叔们", "科技园", "13800138000", "收货人姓名最多20个字"},
        {"440305", "张伟", "科技园", "12345", "联系电话请填写11位手机号码"},
        {"440305", "张伟", "科技园", "0755-86013388", "联系电话请填写11位手机号码"},
    };
    for (const auto& c : cases) {
        auto add = KXAddAdressRequest::create();
        add->region_id = c.region;
        add->consignee = c.consignee;
        add->address = c.address;
        add->phone_mob = c.phone;
        auto out = sendAndWait(add);
        ASSERT_TRUE(out->error) << c.message;
        EXPECT_EQ(out->error->domain, c.message);
    }
    // Twenty characters, the most a name may have, are stored.
    auto longest = KXAddAdressRequest::create();
    // The limit counts characters, not bytes: these 20 take 60 bytes in UTF-8 and still pass.
    longest->region_id = "440305";
    longest->consignee = "欧阳慕容雪晴代收转交前台值班室保安大叔叔";
    longest->address = "科技园";
    longest->phone_mob = "13800138000";
    auto stored = sendAndWait(longest);
    EXPECT_FALSE(stored->error) << stored->error->domain;
    // Another member signs in just long enough to obtain an address id that 100861 does not own.
    // After switching back, the delete is answered as if the address did not exist, and the update
    // fails too.
    signIn("200501");
    auto theirs = list();
    ASSERT_FALSE(theirs.empty());
    signIn("100861");
    auto del = KXDelAddressRequest::create();
    del->addr_id = theirs[0]->addr_id;
    auto out = sendAndWait(del);
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->domain, "收货地址不存在");
    auto update = KXUpdateAddressRequest::create();
    update->setAddressInfo(theirs[0]);
    EXPECT_TRUE(sendAndWait(update)->error);
}

TEST_F(AddressRequests, AnEmptyListIsNoListAndRegionsComeLevelByLevel) {
    // A successful reply with an empty array leaves `addressList` unset instead of holding an
    // empty vector, so code using the reply must test it before reading it.
    server->script("/user/queryAddresses.action",
                   sandbox::Scripted::withJson({{"status", "200"}, {"data", nlohmann::ordered_json::array()}}), 1);
    auto out = sendAndWait(KXGetAdressListRequest::create());
    EXPECT_FALSE(out->result.as<KXGetAdressListResponse>()->addressList);

    auto regions = KXGetMslselectionRequest::create();
    ASSERT_TRUE(regions);
    // The parent's id selects the level: 440000 brings the cities of that province, and each step
    // down would pass the id of the chosen region.
    regions->pid = "440000";
    auto cities = sendAndWait(regions)->result.as<KXGetMslselectionResponse>();
    ASSERT_TRUE(cities);
    ASSERT_FALSE(cities->selectionArray.empty());
    EXPECT_EQ(cities->selectionArray[0]->region_name, std::optional<std::string>("广州市"));
    EXPECT_EQ(cities->selectionArray[0]->parent_id, std::optional<std::string>("440000"));

    // Both the login flag and the stored user are taken away. Without a signed-in member `create`
    // gives null, so callers must check it before setting `pid`.
    defaults().setBool("isLogin", false);
    defaults().remove("UserInfo");
    EXPECT_FALSE(KXGetMslselectionRequest::create());
}
