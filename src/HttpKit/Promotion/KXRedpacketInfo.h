#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One red packet as the portal gives it. Only texts are read: a number field delivered as anything
// else reads 0, a text field as nothing.
class KXRedpacketInfo : public fnd::Object {
    FND_CREATE(KXRedpacketInfo)
public:
    int rpID = 0;
    int total_amount = 0;
    std::optional<std::string> code, receive_code, greetings, created, title, short_title;
    int64_t is_luck = 0;
    int64_t luck_quantity = 0;
    int64_t luck_quantuty_used = 0;  // "luck_quantity_used"
    int64_t status = 0;              // 0 waiting, 1 received, -1 expired
    int64_t recv_status = 0;         // why a receive failed (201, 202, 203); never read from a reply
    std::optional<std::string> luck_password;
    int64_t packet_type = 0;  // 1 one friend, 3 group
    std::optional<std::string> receive_user_name, send_user_name, phone_mob;
    int64_t receive_total_amount = 0;

    void initWithDataInfo(const fnd::Value& dict);
    static std::shared_ptr<KXRedpacketInfo> fromDictionary(const fnd::Value& dict);
};

// One receipt of a packet.
class KXRedpacketRecv : public fnd::Object {
    FND_CREATE(KXRedpacketRecv)
public:
    int total_amount = 0;
    std::optional<std::string> get_time, title;
    int64_t status = 0;
    std::optional<std::string> phone_mob;

    void initWithDataInfo(const fnd::Value& dict);
    static std::shared_ptr<KXRedpacketRecv> fromDictionary(const fnd::Value& dict);
};

namespace redpacket {
// A value of the packet replies: its text, or nothing when it is not a text.
std::optional<std::string> text(const fnd::Value& dict, std::string_view key);
int64_t integer(const fnd::Value& dict, std::string_view key);
int int32(const fnd::Value& dict, std::string_view key);
}  // namespace redpacket
