/*
 * Builds click-stream events that travel as a GET with the whole event as JSON text in one query
 * field. When the transport asks for the dictionary, getJsonDictionary calls eventJsonText, which
 * serialises what the virtual eventDictionary returns, so an event type only has to override that
 * one method. The overrides combine the shared identity and device fields with their own. The base
 * constructor sets a default collector path, and event types that need another replace it in their
 * own constructors.
 */
#include "core/KXAnalyticsBaseReq.h"

#include "core/Constants.h"
#include "core/KXLocationManager.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Url.h"

namespace {

// Keeps the key with a null value when the field is unset, so an item record has the same keys
// however much of it was filled in.
fnd::Value analyticsOrNull(const std::optional<std::string>& value) {
    return value ? fnd::Value(*value) : fnd::Value(nullptr);
}

// A detail list travels as the JSON text of its array (JSON inside JSON).
template <class T>
void analyticsPutDetail(fnd::Value& d, const char* key, const std::vector<std::shared_ptr<T>>& items) {
    // With no items the key is left out altogether, not sent as an empty list.
    if (items.empty()) return;
    fnd::Value list = fnd::Value::array();
    // A null item still takes its place in the list as JSON null, so positions match those in the
    // vector.
    for (const auto& item : items) list.push_back(item ? item->toDictionary() : fnd::Value(nullptr));
    d[key] = fnd::json::write(list);
}

}  // namespace

fnd::Value KXOrderItem::toDictionary() const {
    return fnd::Value{{"item_code", analyticsOrNull(item_code)},   {"category_code", analyticsOrNull(category_code)},
                      {"brand_code", analyticsOrNull(brand_code)}, {"sku_code", analyticsOrNull(sku_code)},
                      {"color", analyticsOrNull(color)},           {"size", analyticsOrNull(size)},
                      {"quantity", analyticsOrNull(quantity)},     {"vtr_price", analyticsOrNull(vtr_price)},
                      {"disc_price", analyticsOrNull(disc_price)}};
}

fnd::Value KXFeedbackItemInfo::toDictionary() const {
    return fnd::Value{{"item_code", analyticsOrNull(item_code)},
                      {"category_code", analyticsOrNull(category_code)},
                      {"brand_code", analyticsOrNull(brand_code)},
                      {"vtr_price", analyticsOrNull(vtr_price)}};
}

fnd::Value KXCommentItem::toDictionary() const {
    return fnd::Value{{"item_code", analyticsOrNull(item_code)},
                      {"sku_code", analyticsOrNull(sku_code)},
                      {"description_score", analyticsOrNull(description_score)},
                      {"service_score", analyticsOrNull(service_score)},
                      {"delivery_score", analyticsOrNull(delivery_score)}};
}

// The position is read once, at construction, so an address stored later does not reach an event
// that already exists. "%lf" writes six decimals: 121.4737 becomes "121.473700".
KXAnalyticsBaseReq::KXAnalyticsBaseReq() {
    app_ver = clientVersion;
    auto stored = KXLocationManager::sharedManager()->getCacheAddress();
    longitude = stored ? fnd::format("%lf", stored->lon) : std::string("0");
    latitude = stored ? fnd::format("%lf", stored->lat) : std::string("0");
    setCollectorPath("/xclk/vo");
    httpMethod = "GET";
}

void KXAnalyticsBaseReq::setCollectorPath(const char* path) { interfaceURL = kCollectorBase() + path; }

// The id belongs to this object: sending the same event object again repeats it, while another
// event object makes its own.
const std::string& KXAnalyticsBaseReq::xres_uid() {
    if (!xresUid_) {
        // A strong random source: ids from different launches must not repeat.
        const std::string bytes = fnd::crypto::randomBytes(40);
        std::string id;
        // Each character uses two bytes, so 40 bytes give 20 characters. The first byte picks the
        // kind, and remainders 0 and 1 both mean lower case, so about half the characters are
        // lower-case letters. Bytes 6 and 30 give 'E': 6 % 4 is 2, a capital, and 30 % 26 is 4.
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // The casts matter because plain char may be signed, and a negative remainder would
            // lead to characters outside the three ranges.
            auto kind = static_cast<unsigned char>(bytes[i]) % 4;
            auto pick = static_cast<unsigned char>(bytes[i + 1]);
            if (kind == 3)
                id += static_cast<char>('0' + pick % 10);
            else if (kind == 2)
                id += static_cast<char>('A' + pick % 26);
            else
                id += static_cast<char>('a' + pick % 26);
        }
        xresUid_ = std::move(id);
    }
    return *xresUid_;
}

void KXAnalyticsBaseReq::addIdentity(fnd::Value& d) {
    putIfSet(d, "user_id", user_id);
    d["xres_uid"] = xres_uid();
    putIfSet(d, "site_id", site_id);
    putIfSet(d, "channel_id", channel_id);
}

void KXAnalyticsBaseReq::addDevice(fnd::Value& d) {
    putIfSet(d, "device_no", device_no);
    putIfSet(d, "device_type", device_type);
    putIfSet(d, "app_ver", app_ver);
    putIfSet(d, "phone_model", phone_model);
    putIfSet(d, "os_msg", os_msg);
    putIfSet(d, "longitude", longitude);
    putIfSet(d, "latitude", latitude);
    putIfSet(d, "ll_type", ll_type);
}

fnd::Value KXAnalyticsBaseReq::eventDictionary() {
    fnd::Value d = fnd::Value::object();
    addIdentity(d);
    addDevice(d);
    return d;
}

// The strict handler throws on invalid UTF-8 instead of replacing it. The catch also covers
// eventDictionary, so a failure while building the event ends as nullopt too.
std::optional<std::string> KXAnalyticsBaseReq::eventJsonText() {
    try {
        return eventDictionary().dump(-1, ' ', false, fnd::Value::error_handler_t::strict);
    } catch (...) {
        return std::nullopt;  // not valid UTF-8
    }
}

// Rebuilt on every call, so fields changed between two sends are picked up. The pointer refers to
// this object's jsonDictionary: it must not outlive the request, and the next call overwrites what
// it points to.
fnd::Value* KXAnalyticsBaseReq::getJsonDictionary() {
    auto text = eventJsonText();
    if (!text) {
        // No text to send: an empty query rather than no dictionary, which the transport cannot take.
        jsonDictionary = fnd::Value::object();
        return &*jsonDictionary;
    }
    // The transport escapes each query value, so "&" or "=" in a keyword cannot add fields.
    jsonDictionary = fnd::Value{{"data", *text}};
    return &*jsonDictionary;
}

fnd::Value KXVisitObjectReq::eventDictionary() {
    fnd::Value d = fnd::Value::object();
    addIdentity(d);
    putIfSet(d, "obj_cod", obj_code);
    putIfSet(d, "obj_type", obj_type);
    putIfSet(d, "category_code", category_code);
    putIfSet(d, "brand_code", brand_code);
    putIfSet(d, "vtr_price", vtr_price);
    putIfSet(d, "ref_page_id", ref_page_id);
    putIfSet(d, "scene_id", scene_id);
    putIfSet(d, "algorithm_ind", algorithm_ind);
    addDevice(d);
    return d;
}

// Runs after the base constructor, so this path replaces the default one.
KXPurchaseItemReq::KXPurchaseItemReq() { setCollectorPath("/xclk/pi"); }

fnd::Value KXPurchaseItemReq::eventDictionary() {
    fnd::Value d = fnd::Value::object();
    addIdentity(d);
    addDevice(d);
    // Goes in as one text value, so the quotes inside it are escaped once more when the event
    // itself is written.
    analyticsPutDetail(d, "order_detail", order_detail);
    return d;
}

KXFeedbackItemInfoReq::KXFeedbackItemInfoReq() { setCollectorPath("/xclk/fb"); }

fnd::Value KXFeedbackItemInfoReq::eventDictionary() {
    fnd::Value d = fnd::Value::object();
    addIdentity(d);
    putIfSet(d, "fb_type", fb_type);
    addDevice(d);
    analyticsPutDetail(d, "fb_detail", fb_detail);
    return d;
}

KXCommentItemReq::KXCommentItemReq() { setCollectorPath("/xclk/fb"); }

// With an empty ct_detail the event carries the identity and device fields alone.
fnd::Value KXCommentItemReq::eventDictionary() {
    fnd::Value d = fnd::Value::object();
    addIdentity(d);
    addDevice(d);
    analyticsPutDetail(d, "ct_detail", ct_detail);
    return d;
}

KXSearchKeywordReq::KXSearchKeywordReq() { setCollectorPath("/xclk/sk"); }

fnd::Value KXSearchKeywordReq::eventDictionary() {
    fnd::Value d = fnd::Value::object();
    addIdentity(d);
    // Text here that is not valid UTF-8 makes the writing of the whole event fail, and the request
    // then goes out with an empty query.
    putIfSet(d, "key_words", key_words);
    putIfSet(d, "result_ind", result_ind);
    addDevice(d);
    return d;
}
