#pragma once
#include <string>

class RWBaseRequest;

// The four servers of the local-services module (merchants, the order centre, billiards halls,
// sights), their app keys and signing secrets, all read from the settings.
namespace local {

enum class LocalHost { Merchant, OrderCentre, Billiards, Travel };

// A base address without a trailing slash; a path beginning with "/" is appended to it.
std::string hostBase(LocalHost host);
// The order centre's second base, where the unpaid-order counts live.
std::string orderCentreV3Base();
std::string appKeyOf(LocalHost host);
// The order centre signs with the key of the member headers, so both come from one setting.
std::string secretOf(LocalHost host);

// How the sending screen addresses a request, one per style: the signed envelope (POST, one JSON
// body, time stamp and signature headers), the order-centre form (POST, form fields, member
// headers) and the merchant host's query (GET, installation headers).
void prepareEnvelope(RWBaseRequest& request, const std::string& url);
void prepareOrderCentreForm(RWBaseRequest& request, const std::string& path);
void prepareMerchantQuery(RWBaseRequest& request, const std::string& path);

}  // namespace local
