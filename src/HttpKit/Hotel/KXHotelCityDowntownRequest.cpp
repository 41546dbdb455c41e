/*
 * Points a POST at the hotel portal's zone list, adding no fields.
 */
#include "HttpKit/Hotel/KXHotelCityDowntownRequest.h"

#include "core/Constants.h"

KXHotelCityDowntownRequest::KXHotelCityDowntownRequest() {
    interfaceURL = gatewayProxyURL(kHotelPortalBase(), "json/zones/get_list/");
    httpMethod = "POST";
}
