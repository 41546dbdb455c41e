#pragma once

// The names under which features register the screens a lower feature opens (ScreenRegistry), one
// place for openers and owners. A name is the class name of the screen it makes. The values a
// screen reads are listed beside its name; "title", where given, becomes the screen's title.
namespace screens {

// account/membership
inline constexpr const char* kActivateV2 = "KXActivateV2ViewController";
inline constexpr const char* kOnlineBuyCardFirstStep = "KXOnlineBuyCardFirstStepViewController";

// mall: "orderCode", "pointCents" (the cash coupons used), "priceCents", "navbarTheme"
inline constexpr const char* kPaymentSuccess = "KXPaymentSuccViewController";

// account/membership: kCardTypeList reads "navbarTheme" and "selectedCode" (the ticked type)
inline constexpr const char* kCardTypeList = "KXCardTypeListViewController";

// member
inline constexpr const char* kShareGetPoint = "KXShareGetPointViewController";

// traveller: kPassengerList reads "type" and "navbarTheme"
// flight: kFlightWapPay reads "orderNO" and "navbarTheme"; kFlightCity reads "dataSoucreType" (2: the
// countries) and "navbarTheme"
inline constexpr const char* kFlightSearch = "KXFlightSearchViewController";
// kFlightOrderList reads "employeeId" (an enterprise account's view of that employee's orders)
inline constexpr const char* kFlightOrderList = "KXFlightOrderListViewController";
inline constexpr const char* kFlightWapPay = "KXFlightWapPayViewController";
inline constexpr const char* kPassengerList = "KXPassengerListViewController";
// kFlightDate reads "title" and "navbarTheme" and hands back "date" ("yyyy-MM-dd") and "week" through
// ScreenResultSource (kit/ScreenResult.h)
inline constexpr const char* kFlightDate = "KXFlightDateViewController";
inline constexpr const char* kFlightCity = "KXFlightCityViewController";
inline constexpr const char* kFlightPaymentSelect = "KXFlightPaymentSelectViewController";

// hotel
inline constexpr const char* kHotelMain = "KXHotelMainViewController";
inline constexpr const char* kHotelOrderList = "KXHotelOrderListViewController";
inline constexpr const char* kHotelDetail = "KXHotelDetailViewController";
inline constexpr const char* kHotelFillOrder = "KXHotelFillOrderViewController";
inline constexpr const char* kHotelReview = "KXHotelReviewViewController";

// flower: kFlowerDetail reads "produceID", "headImgUrl"; kFlowerSubList reads "activityParams" (an
// activity's request values) or "categoryID" and "categoryName"; kFlowerOrderList reads "navbarTheme";
// kEmployeesOrder (an employee's flight, hotel and flower orders) reads the employee's "user_id",
// "real_name", "number" and "phone_mob"
inline constexpr const char* kFlowerMain = "KXFlowerMainViewController";
inline constexpr const char* kEmployeesOrder = "KXEmployeesOrderViewController";
inline constexpr const char* kFlowerDetail = "KXFlowerDetailViewController";
inline constexpr const char* kFlowerSubList = "KXFlowerSubListViewController";
inline constexpr const char* kFlowerOrderList = "KXFlowerOrderListViewController";

// taxi
inline constexpr const char* kCallTaxi = "KXCallTaxiViewController";
inline constexpr const char* kTaxiOrderList = "KXTaxiOrderListViewController";

// insurance
inline constexpr const char* kInsurance = "KXInsuranceViewController";
inline constexpr const char* kCIBaseInfo = "KXCIBaseInfoViewController";
inline constexpr const char* kCIOrderList = "KXCIOrderListViewController";
// The car-insurance recipient form: "totalAmount", "points" (texts), "sessionid", "insureDates",
// "commercialInsureInfos", "forceInsureInfos" (arrays of input records), "ownerInfo", "carInfo" (records)
inline constexpr const char* kCIRecipi = "KXCIRecipiViewController";

// promotion: kMyDesireDetail reads "desireId"
inline constexpr const char* kLuckyHome = "KXLuckyHomeViewController";
inline constexpr const char* kMyDesireDetail = "KXMyDesireDetailViewController";
inline constexpr const char* kMyDesirePool = "KXMyDesirePoolViewController";
inline constexpr const char* kRedpacketsHome = "KXRedpacketsHomeViewController";

// shops: kGroupProtocol reads "type"; kQRCodeEncoder (the member QR code) reads "showBottom"
inline constexpr const char* kGroupProtocol = "KXGroupProtocolViewController";
inline constexpr const char* kMeituanOrderList = "KXMeituanOrderListViewController";
inline constexpr const char* kQRCodeEncoder = "KXQRCodeEncoderViewController";
inline constexpr const char* kQRCodeReader = "KXQRCodeReaderViewController";
// shops: the partner shops near the member (the pay code's "查看合作商户" opens it)
inline constexpr const char* kAroundMallList = "KXAroundMallListViewController";

// local: kPayCode (the member pay code) reads "showBottom"; kTicketing (a scanned sight's tickets) reads
// "strScenicId" (the code's "sid") and "strTicketType" (its "type", absent or null when the code has none)
inline constexpr const char* kBusinessMap = "BusinessMapViewController";
inline constexpr const char* kBusinessRoot = "BusinessRootCtrl";
inline constexpr const char* kOrderGroup = "OrderGroupViewController";
inline constexpr const char* kPayCode = "QRCodeEncoderViewController";
inline constexpr const char* kTicketing = "TicketingViewController";
// local: the billiards screens the QR reader opens with the table's record "billiardsTableInfo" (the
// table-info reply's "data"); kBilliardsScanInfo also reads "type", "merId" and "btId", kKXOrderPay
// "isPayStatus"; kTicketing reads "strScenicId" and "strTicketType"
inline constexpr const char* kBilliardsScanInfo = "BilliardsScanInfoViewController";
inline constexpr const char* kKXBuyDrinks = "KXBuyDrinksViewController";
inline constexpr const char* kKXOrderPay = "KXOrderPayViewController";

// mine
inline constexpr const char* kNormalLeak = "KXNormalLeakViewController";

}  // namespace screens
