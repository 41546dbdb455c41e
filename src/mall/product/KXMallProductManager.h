#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "mall/product/KXMallProductCellData.h"

// Groups a product list into rows of two, in list order; an odd count leaves one product in the
// last row. The product detail's recommendations and the payment-success page use it.
class KXMallProductManager : public fnd::Object {
    FND_CREATE(KXMallProductManager)
public:
    KXMallProductManager() = default;
    static std::shared_ptr<KXMallProductManager> initWithMatchObjs(
        const std::vector<std::shared_ptr<fnd::Object>>& objs);

    std::vector<std::shared_ptr<KXMallProductCellData>> matchObjects;

    // Tops the last row up to two from the front of objs, then groups the rest into new rows.
    void addMatchObjs(const std::vector<std::shared_ptr<fnd::Object>>& objs);
    // The row at index, or nothing past the end.
    std::shared_ptr<KXMallProductCellData> objectAtIndex(size_t index) const;
    size_t section() const { return matchObjects.size(); }
    void removeAllObject() { matchObjects.clear(); }

private:
    void separationWithArray(const std::vector<std::shared_ptr<fnd::Object>>& objs, size_t from);
};
