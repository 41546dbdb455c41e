#pragma once
#include <string>
#include <vector>

// The app's shared configuration: user-defaults key names and fixed codes
// are constants; server bases, service keys, secrets and merchant data come
// from the deployment settings (config/*.json), never from code.

// User-defaults keys.
inline constexpr const char* kCurrentCity = "CurrentCity";
inline constexpr const char* kLastStartCity = "LastStartCity";
inline constexpr const char* kLastComeCity = "LastComeCity";
inline constexpr const char* kIsLogin = "isLogin";
inline constexpr const char* kUserInfo = "UserInfo";
inline constexpr const char* kPhoneNumber = "PhoneNumber";
inline constexpr const char* kToken = "Token";
inline constexpr const char* kHotelDefCity = "kHotelDefCity";
inline constexpr const char* kHotelCheckInDate = "HotelCheckInDate";
inline constexpr const char* kHotelCheckOutDate = "HotelCheckOutDate";
inline constexpr const char* kUserLocation = "kUserLocation";
inline constexpr const char* kUserAddress = "kUserAddress";
inline constexpr const char* kHotelCityInfoUpdate = "kHotelCityInfoUpdate";
inline constexpr const char* kIsShowRedpacket = "kIsShowRedpacket";
inline constexpr const char* kRedpacketCount = "kRedpacketCount";
inline constexpr const char* kShoppingCarHasNew = "kShoppingCarHasNew";
inline constexpr const char* kInputHistoryForStart = "inputHistoryForStart";
inline constexpr const char* kInputHistoryForEnd = "inputHistoryForEnd";
inline constexpr const char* kHomeDataUpdateTime = "HomeDataUpdateTime";
inline constexpr const char* kStoreDataUpdateTime = "StoreDataUpdateTime";
inline constexpr const char* kBrandDataUpdateTime = "BrandDataUpdateTime";
inline constexpr const char* kRemoteNotificationUserInfo = "RemoteNotificationUserInfo";
inline constexpr const char* kIsSupportCarInsurance = "IsSupportCarInsurance";
inline constexpr const char* kReviewed = "reviewed";

// Lucky draw.
inline constexpr const char* kLotteryCode = "showHandMay";
inline constexpr const char* kLotteryType = "showHand";
inline constexpr const char* kLotteryVersion = "1.0.0";

// Picture size suffixes.
inline constexpr const char* kImageSizeBig = "800X800.jpg";
inline constexpr const char* kImageSizeMiddle = "300X300.jpg";
inline constexpr const char* kImageSizeSmall = "160X160.jpg";

// Business types.
inline constexpr const char* kBusinessTypeMall = "01";
inline constexpr const char* kBusinessTypeFlight = "02";
inline constexpr const char* kBusinessTypeHotel = "03";
inline constexpr const char* kBusinessTypeFlower = "04";
inline constexpr const char* kBusinessTypeLocal = "08";
inline constexpr const char* kBusinessTypeTaxi = "22";

inline constexpr const char* kUnionPayMode = "00";
// The app's URL scheme the wallet payment service returns through.
inline constexpr const char* kAlipayAppScheme = "Vantoria";
inline constexpr const char* kAnalyticsChannelId = "1";

// Application-wide notification names.
inline constexpr const char* kLoginSuccNotification = "LoginSuccNotification";
inline constexpr const char* kAlipayResultNotification = "AlipayResultNotification";
// What its object is, under this user-info key: the wallet service's result dictionary
// (an fnd::Value) or WeChat's pay response (an sdk::WeChatResponse).
inline constexpr const char* kPaymentResultKind = "kind";
inline constexpr const char* kPaymentResultOfWallet = "wallet";
inline constexpr const char* kPaymentResultOfWeChat = "wechat";
inline constexpr const char* kShowMoreTypeViewNotification = "ShowMoreTypeViewNotification";
inline constexpr const char* kWeixinLoginNotification = "WeixinLoginNotification";

// Settings (deployment values).
std::string kAnalyticsAppKey();
std::string kShareText();
std::string kFlightPayResultURL();
std::string kMallPortalBase();
std::string kFlowerPortalBase();
std::string kHotelPortalBase();
// The map service's place search.
std::string kMapServiceBase();
std::string kFlightPortalBase();
std::string kMobileSiteBase();
std::string kGatewayBase();
std::string kLotteryBase();
std::string kCollectorBase();
std::string kAppStoreLookupURL();
std::string kCustomerServiceQQMallOrder();
std::string kCustomerServiceQQFlightOrder();
std::string kCustomerServiceQQFlowerOrder();
std::string kCustomerServiceQQHotelOrder();
std::string kCustomerServiceQQGroupBuy();
std::string kCustomerServiceQQMine();
// The customer-service hotline, digits only.
std::string kCustomerServiceHotline();
// The club's website host, where members change their data.
std::string kWebsiteHost();
std::string kAppStoreId();
std::string kPushApiKey();
std::string kWechatAppId();
std::string kWechatAppSecret();
std::string kQQAppId();
std::string kQQAppKey();
std::string kEnvelopeSigningKey();
std::string kRequestSigningSecret();
std::string kMemberSigningKey();
std::string kDESKey();
std::string kAlipayPartner();
std::string kAlipaySeller();
std::string kAlipayPrivateKey();
std::string kAlipayShowUrl();

// The app's short version text.
std::string kAppShortVersion();

// Settings the app cannot run without (server bases, keys, secrets): a missing or empty one
// would sign with an empty key or send requests nowhere. Checked once at start-up.
const std::vector<std::string>& requiredSettingKeys();
// The required settings that are missing or empty, in the order above.
std::vector<std::string> missingRequiredSettings();

// The gateway proxy address of a service path: gateway, service base, path.
std::string gatewayProxyURL(const std::string& serviceBase, const std::string& path);
