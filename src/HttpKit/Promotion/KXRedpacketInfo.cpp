/*
 * Converts reply dictionaries into packet and receipt records. The number readers rest on text(),
 * which keeps the text-only rule in one place, and the list response in KXRedpacketRequests.cpp
 * uses them for its totals too. Neither record reports a failed read: unusable input shows only as
 * zeros and empty fields.
 */
#include "HttpKit/Promotion/KXRedpacketInfo.h"

namespace redpacket {

std::optional<std::string> text(const fnd::Value& dict, std::string_view key) {
    const fnd::Value* v = dict.is_object() ? fnd::child(dict, key) : nullptr;
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

int64_t integer(const fnd::Value& dict, std::string_view key) {
    auto t = text(dict, key);
    return t ? fnd::longLongValue(*t) : 0;
}

int int32(const fnd::Value& dict, std::string_view key) {
    auto t = text(dict, key);
    return t ? fnd::intValue(*t) : 0;
}

}  // namespace redpacket

using namespace redpacket;

// Assigns each field it reads, present or not, so refilling an object resets the missing ones to 0
// or nothing. recv_status is not among them and keeps its earlier value.
void KXRedpacketInfo::initWithDataInfo(const fnd::Value& dict) {
    rpID = int32(dict, "id");
    total_amount = int32(dict, "total_amount");
    code = text(dict, "code");
    receive_code = text(dict, "receive_code");
    greetings = text(dict, "greetings");
    created = text(dict, "created");
    title = text(dict, "title");
    short_title = text(dict, "short_title");
    is_luck = integer(dict, "is_luck");
    luck_quantity = integer(dict, "luck_quantity");
    luck_quantuty_used = integer(dict, "luck_quantity_used");
    status = integer(dict, "status");
    luck_password = text(dict, "luck_password");
    packet_type = integer(dict, "packet_type");
    receive_user_name = text(dict, "receive_user_name");
    send_user_name = text(dict, "send_user_name");
    phone_mob = text(dict, "phone_mob");
    receive_total_amount = integer(dict, "receive_total_amount");
}

std::shared_ptr<KXRedpacketInfo> KXRedpacketInfo::fromDictionary(const fnd::Value& dict) {
    auto info = create();
    info->initWithDataInfo(dict);
    return info;
}

void KXRedpacketRecv::initWithDataInfo(const fnd::Value& dict) {
    total_amount = int32(dict, "total_amount");
    get_time = text(dict, "get_time");
    title = text(dict, "title");
    status = integer(dict, "status");
    phone_mob = text(dict, "phone_mob");
}

// Returns a record even for an entry that is not an object, so a list built from these has as many
// receipts as the reply has items.
std::shared_ptr<KXRedpacketRecv> KXRedpacketRecv::fromDictionary(const fnd::Value& dict) {
    auto recv = create();
    recv->initWithDataInfo(dict);
    return recv;
}
