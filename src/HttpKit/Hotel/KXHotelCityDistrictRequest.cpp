/*
 * Points a POST at the hotel portal's location list, adding no fields.
 */
#include "HttpKit/Hotel/KXHotelCityDistrictRequest.h"

#include "core/Constants.h"

KXHotelCityDistrictRequest::KXHotelCityDistrictRequest() {
    interfaceURL = gatewayProxyURL(kHotelPortalBase(), "json/locations/get_list/");
    httpMethod = "POST";
}
