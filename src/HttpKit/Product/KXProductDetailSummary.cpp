/*
 * Maps a product detail through the reader it is handed. Nested SKUs get a reader of their own, so
 * an element's result reaches the outer reader only as the callback's true or false.
 */
#include "HttpKit/Product/KXProductDetailSummary.h"

#include "HttpKit/HttpKitSupport.h"

void KXProductDetailSummary::readFields(httpkit::ModelReader& r) {
    r.text("businessType", businessType);
    r.text("productId", productId);
    r.text("productCode", productCode);
    r.text("productName", productName);
    r.text("productEnName", productEnName);
    r.text("attributeName1", attributeName1);
    r.text("attributeName2", attributeName2);
    r.list("productSKUArray", [this](const fnd::Value& e) {
        if (!e.is_object()) return false;
        // Virtual call: a derived detail supplies its own SKU kind here and reuses the rest.
        auto sku = makeSKU();
        httpkit::ModelReader reader(e);
        sku->readFields(reader);
        if (!reader.ok()) return false;
        productSKUArray.push_back(sku);
        return true;
    });
}
