/*
 * Adds the "flowerLanguage" text to the fields mapped for a product entry.
 */
#include "HttpKit/Flower/KXFlowerListSummary.h"

#include "HttpKit/HttpKitSupport.h"

void KXFlowerListSummary::readFields(httpkit::ModelReader& r) {
    KXProductListSummary::readFields(r);
    r.text("flowerLanguage", flowerLanguage);
}
