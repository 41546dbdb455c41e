/*
 * Builds the red-packet requests and reads their replies. Constructors set the address and method
 * through portalPost, getJsonDictionary adds a request's own fields to the dictionary the base
 * returns, and getResponseWithInfo names the response type. Each response lets the base read
 * first, then takes its packets and receipts from "data".
 */
#include "HttpKit/Promotion/KXRedpacketRequests.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

namespace {

void portalPost(RWBaseRequest& request, const char* path) {
    request.interfaceURL = gatewayProxyURL(kMallPortalBase(), path);
    request.httpMethod = "POST";
}

// Numbers travel as text: 500 is sent as "500".
void putNumber(fnd::Value& env, const char* key, int64_t value) { env[key] = std::to_string(value); }

// Null when "data" is missing or not a dictionary, so callers test it before use. The pointer
// refers into dict and must not outlive it.
const fnd::Value* dataObject(const fnd::Value& dict) {
    const fnd::Value* data = fnd::child(dict, "data");
    return fnd::isDictionary(data) ? data : nullptr;
}

}  // namespace

void KXSendRedpacketRep::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Without "data" the empty record made with the response stays, so packetInfo is not null
    // here, unlike in the receive and detail responses.
    if (const fnd::Value* data = dataObject(dict)) packetInfo = KXRedpacketInfo::fromDictionary(*data);
}

KXSendRedpacketReq::KXSendRedpacketReq() { portalPost(*this, "api/red_packet/red_packet_add"); }

fnd::Value* KXSendRedpacketReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putNumber(*env, "total_amount", total_amount);
    putNumber(*env, "packet_type", packet_type);
    putNumber(*env, "packet_low", packet_low);
    putNumber(*env, "packet_high", packet_high);
    putNumber(*env, "packet_avg", packet_avg);
    // Zero means "not given" for luck_quantity and type, which are then left out; the five numbers
    // above are sent even as "0".
    if (luck_quantity != 0) putNumber(*env, "luck_quantity", luck_quantity);
    if (type != 0) putNumber(*env, "type", type);
    putIfSet(*env, "greetings", greetings);
    putIfSet(*env, "phone_num", phone_num);
    return env;
}

std::shared_ptr<RWBaseResponse> KXSendRedpacketReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXSendRedpacketRep>(dict);
}

void KXRecvRedpacketResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = dataObject(dict);
    // Both packetInfo and recv stay null in this case, so readers of the response have to check
    // them.
    if (!data) return;
    packetInfo = KXRedpacketInfo::fromDictionary(*data);
    const fnd::Value* items = fnd::child(*data, "items");
    // The empty test must come before front(), which needs at least one element.
    if (fnd::isArray(items) && !items->empty()) recv = KXRedpacketRecv::fromDictionary(items->front());
}

KXRecvRedpacketReq::KXRecvRedpacketReq() { portalPost(*this, "api/red_packet/receive_red_packet"); }

fnd::Value* KXRecvRedpacketReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfSet(*env, "code", code);
    putIfSet(*env, "luck_password", luck_password);
    return env;
}

std::shared_ptr<RWBaseResponse> KXRecvRedpacketReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXRecvRedpacketResp>(dict);
}

void KXGetRedpacketListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = dataObject(dict);
    if (!data) return;
    page = redpacket::int32(*data, "page");
    total = redpacket::int32(*data, "total");
    total_page = redpacket::int32(*data, "total_page");
    // One response serves both lists: the sent total is tried first, and a missing or zero one
    // gives way to the received total. With only "total_receive_quantity": "7" the result is 7.
    // Points are decided separately in the same way.
    total_quantity = redpacket::integer(*data, "total_send_quantity");
    if (total_quantity == 0) total_quantity = redpacket::integer(*data, "total_receive_quantity");
    total_points = redpacket::integer(*data, "total_send_points");
    if (total_points == 0) total_points = redpacket::integer(*data, "total_receive_points");
    const fnd::Value* items = fnd::child(*data, "items");
    if (!fnd::isArray(items)) return;
    // Entries are appended in reply order without clearing, so filling the same object twice would
    // keep the earlier packets as well.
    for (const auto& item : *items) packetList.push_back(KXRedpacketInfo::fromDictionary(item));
}

KXGetRedpacketListReq::KXGetRedpacketListReq() : KXGetRedpacketListReq("api/red_packet/red_packet_list") {}

// Lets a subclass change only the path and keep the paging fields and the response type.
KXGetRedpacketListReq::KXGetRedpacketListReq(const char* path) { portalPost(*this, path); }

fnd::Value* KXGetRedpacketListReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putNumber(*env, "page", page);
    putNumber(*env, "num_per_page", num_per_page);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetRedpacketListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetRedpacketListResp>(dict);
}

// Nothing records which list was asked for; the response tells sent from received by the total
// keys alone.
KXGetRedpacketSendListReq::KXGetRedpacketSendListReq() : KXGetRedpacketListReq("api/red_packet/send_red_packet_list") {}

void KXGetRedpacketDetailResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = dataObject(dict);
    if (!data) return;
    // The packet's fields sit in "data" beside "items", so the same dictionary gives both the
    // packet and its receipts.
    redpacket = KXRedpacketInfo::fromDictionary(*data);
    const fnd::Value* items = fnd::child(*data, "items");
    // The packet is already set at this point; only the receipts stay empty.
    if (!fnd::isArray(items)) return;
    for (const auto& item : *items) recvList.push_back(KXRedpacketRecv::fromDictionary(item));
}

KXGetRedpacketDetailReq::KXGetRedpacketDetailReq() { portalPost(*this, "api/red_packet/new_red_packet_detail"); }

fnd::Value* KXGetRedpacketDetailReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    putIfSet(*env, "code", code);
    return env;
}

std::shared_ptr<RWBaseResponse> KXGetRedpacketDetailReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetRedpacketDetailResp>(dict);
}

// No response type is chosen in this class, so the reply is handled as the base request does it.
KXCheckIsMemberReq::KXCheckIsMemberReq() { portalPost(*this, "api/red_packet/check_is_member"); }

fnd::Value* KXCheckIsMemberReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // A text here, unlike the numeric type of the send request, and so not passed through
    // putNumber.
    putIfSet(*env, "type", type);
    putIfSet(*env, "user_name", user_name);
    return env;
}
