#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Promotion/KXRedpacketInfo.h"
#include "core/RWBaseRequest.h"

// The red-packet operations of the mall portal, reached through the gateway proxy. Every request
// posts form fields; its own fields sit beside the envelope's, not inside "data".

class KXSendRedpacketRep : public RWBaseResponse {
public:
    FND_CREATE(KXSendRedpacketRep)
    std::shared_ptr<KXRedpacketInfo> packetInfo = KXRedpacketInfo::create();
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Makes a packet: to one friend (packet_type 1, type 1 by phone or 3 by name) or a group packet
// (packet_type 3 with its number of shares).
class KXSendRedpacketReq : public RWBaseRequest {
public:
    FND_CREATE(KXSendRedpacketReq)
    KXSendRedpacketReq();
    int64_t total_amount = 0, packet_type = 0, packet_low = 0, packet_high = 0, packet_avg = 0, luck_quantity = 0,
            type = 0;
    std::optional<std::string> greetings, phone_num;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXRecvRedpacketResp : public RWBaseResponse {
public:
    FND_CREATE(KXRecvRedpacketResp)
    std::shared_ptr<KXRedpacketInfo> packetInfo;
    std::shared_ptr<KXRedpacketRecv> recv;  // the first receipt of "data"."items", if any
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Opens a packet: a group packet by its password, a packet of the records by its receive code.
class KXRecvRedpacketReq : public RWBaseRequest {
public:
    FND_CREATE(KXRecvRedpacketReq)
    KXRecvRedpacketReq();
    std::optional<std::string> code, luck_password;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// A page of received or sent packets with the list's totals.
class KXGetRedpacketListResp : public RWBaseResponse {
public:
    FND_CREATE(KXGetRedpacketListResp)
    int page = 0, total = 0, total_page = 0;
    int64_t total_quantity = 0, total_points = 0;
    std::vector<std::shared_ptr<KXRedpacketInfo>> packetList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXGetRedpacketListReq : public RWBaseRequest {
public:
    FND_CREATE(KXGetRedpacketListReq)
    KXGetRedpacketListReq();
    int64_t page = 1, num_per_page = 10;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;

protected:
    explicit KXGetRedpacketListReq(const char* path);
};

class KXGetRedpacketSendListReq : public KXGetRedpacketListReq {
public:
    FND_CREATE(KXGetRedpacketSendListReq)
    KXGetRedpacketSendListReq();
};

class KXGetRedpacketDetailResp : public RWBaseResponse {
public:
    FND_CREATE(KXGetRedpacketDetailResp)
    std::shared_ptr<KXRedpacketInfo> redpacket;
    std::vector<std::shared_ptr<KXRedpacketRecv>> recvList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// One packet with its receipts.
class KXGetRedpacketDetailReq : public RWBaseRequest {
public:
    FND_CREATE(KXGetRedpacketDetailReq)
    KXGetRedpacketDetailReq();
    std::optional<std::string> code;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Whether a mobile number belongs to a member; the reply's status says it.
class KXCheckIsMemberReq : public RWBaseRequest {
public:
    FND_CREATE(KXCheckIsMemberReq)
    KXCheckIsMemberReq();
    std::optional<std::string> type, user_name;
    fnd::Value* getJsonDictionary() override;
};
