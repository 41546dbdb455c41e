#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"

// Item records of the click-stream events; every field a text, unset ones
// written as JSON null.
class KXOrderItem : public fnd::Object {
    FND_CREATE(KXOrderItem)
public:
    std::optional<std::string> item_code, category_code, brand_code, sku_code, color, size, quantity, vtr_price,
        disc_price;
    fnd::Value toDictionary() const;
};

class KXFeedbackItemInfo : public fnd::Object {
    FND_CREATE(KXFeedbackItemInfo)
public:
    std::optional<std::string> item_code, category_code, brand_code, vtr_price;
    fnd::Value toDictionary() const;
};

class KXCommentItem : public fnd::Object {
    FND_CREATE(KXCommentItem)
public:
    std::optional<std::string> item_code, sku_code, description_score, service_score, delivery_score;
    fnd::Value toDictionary() const;
};

// One click-stream event: a plain GET to the collector with a single "data"
// query field holding the event as JSON text, and none of the gateway envelope.
class KXAnalyticsBaseReq : public RWBaseRequest {
public:
    FND_CREATE(KXAnalyticsBaseReq)
    KXAnalyticsBaseReq();

    std::optional<std::string> user_id;
    std::optional<std::string> site_id = std::string("1001");
    std::optional<std::string> channel_id = std::string("1002");
    std::optional<std::string> device_no;
    std::optional<std::string> device_type = std::string("1");
    std::optional<std::string> app_ver;
    std::optional<std::string> phone_model;
    std::optional<std::string> os_msg;
    std::optional<std::string> longitude;  // of the stored address, "%lf", or "0"
    std::optional<std::string> latitude;
    std::optional<std::string> ll_type = std::string("1");

    // 20 random characters of [0-9A-Za-z], made on first read and then kept.
    const std::string& xres_uid();

    // {"data": the event's JSON text, escaped for the query}.
    fnd::Value* getJsonDictionary() override;
    // The event's fields as the collector reads them.
    virtual fnd::Value eventDictionary();
    // The event's JSON text (nothing when it cannot be written).
    std::optional<std::string> eventJsonText();

protected:
    void setCollectorPath(const char* path);
    // The fields every event starts with, then the device and position fields.
    void addIdentity(fnd::Value& d);
    void addDevice(fnd::Value& d);

private:
    std::optional<std::string> xresUid_;
};

class KXVisitObjectReq : public KXAnalyticsBaseReq {
public:
    FND_CREATE(KXVisitObjectReq)
    std::optional<std::string> obj_code, obj_type, category_code, brand_code, vtr_price, ref_page_id, scene_id,
        algorithm_ind;
    fnd::Value eventDictionary() override;
};

class KXPurchaseItemReq : public KXAnalyticsBaseReq {
public:
    FND_CREATE(KXPurchaseItemReq)
    KXPurchaseItemReq();
    std::vector<std::shared_ptr<KXOrderItem>> order_detail;
    fnd::Value eventDictionary() override;
};

class KXFeedbackItemInfoReq : public KXAnalyticsBaseReq {
public:
    FND_CREATE(KXFeedbackItemInfoReq)
    KXFeedbackItemInfoReq();
    std::optional<std::string> fb_type;
    std::vector<std::shared_ptr<KXFeedbackItemInfo>> fb_detail;
    fnd::Value eventDictionary() override;
};

class KXCommentItemReq : public KXAnalyticsBaseReq {
public:
    FND_CREATE(KXCommentItemReq)
    KXCommentItemReq();
    std::vector<std::shared_ptr<KXCommentItem>> ct_detail;
    fnd::Value eventDictionary() override;
};

class KXSearchKeywordReq : public KXAnalyticsBaseReq {
public:
    FND_CREATE(KXSearchKeywordReq)
    KXSearchKeywordReq();
    std::optional<std::string> key_words, result_ind;
    fnd::Value eventDictionary() override;
};
