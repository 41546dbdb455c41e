/*
 * Gives the merchant host's bare base address, with no path appended.
 */
#include "HttpKit/Local/GetHotCityRequest.h"

std::string GetHotCityRequest::url() { return local::hostBase(local::LocalHost::Merchant); }
