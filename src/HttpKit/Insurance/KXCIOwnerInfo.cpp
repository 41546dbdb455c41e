/*
 * Writes the owner's fields into a dictionary, leaving out those that are unset.
 */
#include "HttpKit/Insurance/KXCIOwnerInfo.h"

fnd::Value KXCIOwnerInfo::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    putIfSet(d, "cityId", cityId);
    putIfSet(d, "ownerName", ownerName);
    putIfSet(d, "plateNumber", plateNumber);
    putIfSet(d, "ownerIdNo", ownerIdNo);
    putIfSet(d, "email", email);
    putIfSet(d, "ownerMobilephone", ownerMobilephone);
    // Tests whether a value is set, not whether it is non-zero, so a 0 is sent too.
    if (isNewCar) d["isNewCar"] = *isNewCar;
    return d;
}
