/*
 * Reads an option value's two texts and leaves index to the owner.
 */
#include "HttpKit/Product/KXProductParamBaseInfo.h"

#include "HttpKit/Product/OlderDetailReading.h"

void KXProductParamBaseInfo::initWithDataInfo(const fnd::Value& info) {
    name = olderdetail::text(info, "name");
    spec_id = olderdetail::text(info, "spec_id");
}
