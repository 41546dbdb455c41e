/*
 * Joins the merchant host and the path of the city list.
 */
#include "HttpKit/Local/CityListRequest.h"

std::string CityListRequest::url() { return local::hostBase(local::LocalHost::Merchant) + "/v3/Pub/GetCities"; }
