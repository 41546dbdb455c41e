/*
 * Keeps the filter choices and computes the geometry of the option grids. Setting a list or brand
 * record stores it, drops the cached height, resets the index and derives the titles, from which
 * optionFrames() and the height methods then work. The chosen category is held as an object of its
 * own, while the chosen brand is looked up from brandIndex on each call. Heights are cached at
 * first request, so maxWidth and textFont have to be set before that.
 */
#include "mall/product/KXProductFilterDataManeger.h"

#include <algorithm>

#include "core/TextSizing.h"

// The lists are compared by pointer, so equal categories in new objects count as a change. The
// index is reset directly and not through setCateIndex(), which leaves selectedCategory standing;
// as -100 differs from -1, a later setCateIndex(-1) still gets past its equality check and clears
// it.
void KXProductFilterDataManeger::setSubCategroyList(const std::vector<std::shared_ptr<KXMallCategoryInfo>>& list) {
    if (list == subCategroyList && !list.empty()) return;
    subCategroyList = list;
    cateHeight_ = 0;
    cateIndex = -100;
    cateTitles = titleOfItems(list);
}

void KXProductFilterDataManeger::setBrandInfo(const std::shared_ptr<KXBrandSummary>& info) {
    if (info == brandInfo) return;
    brandInfo = info;
    brandHeight_ = 0;
    // Brands the search is restricted to start with the first one chosen; otherwise no brand is.
    brandIndex = info && !info->selectedProductAttributeArray.empty() ? 0 : -100;
    brandTitles = titleOfItems(brandOptions());
}

void KXProductFilterDataManeger::setCateIndex(int index) {
    if (index == cateIndex) return;
    cateIndex = index;
    selectedCategory = index >= 0 && index < static_cast<int>(subCategroyList.size())
                           ? subCategroyList[static_cast<size_t>(index)]
                           : nullptr;
}

// Returns a reference, hence the static empty list for the case without brandInfo. It points into
// the current brandInfo, so don't hold it across setBrandInfo().
const std::vector<std::shared_ptr<KXBrandItem>>& KXProductFilterDataManeger::brandOptions() const {
    static const std::vector<std::shared_ptr<KXBrandItem>> none;
    if (!brandInfo) return none;
    return brandInfo->selectedProductAttributeArray.empty() ? brandInfo->productAttibuteArray
                                                            : brandInfo->selectedProductAttributeArray;
}

std::shared_ptr<KXBrandItem> KXProductFilterDataManeger::selectedBrand() const {
    const auto& options = brandOptions();
    if (brandIndex < 0 || brandIndex >= static_cast<int>(options.size())) return nullptr;
    return options[static_cast<size_t>(brandIndex)];
}

std::vector<std::string> KXProductFilterDataManeger::titleOfItems(
    const std::vector<std::shared_ptr<KXMallCategoryInfo>>& items) {
    std::vector<std::string> out;
    for (const auto& c : items)
        if (c && c->cate_name) out.push_back(*c->cate_name);
    return out;
}

std::vector<std::string> KXProductFilterDataManeger::titleOfItems(
    const std::vector<std::shared_ptr<KXBrandItem>>& items) {
    std::vector<std::string> out;
    for (const auto& b : items)
        if (b && b->name) out.push_back(*b->name);
    return out;
}

// For a maxWidth of 320 the minimum is (320 - 40) / 3 = 93.3, which puts three options and four
// gaps of 10 in a row. A text 120 wide gives 126, and one of 305 is cut to 300.
double KXProductFilterDataManeger::optionWidth(const std::string& title, const gfx::Font& font, double maxWidth) {
    double t = getWidthWithFontConstrainedToSize(title, font, {maxWidth, 30});
    if (t > maxWidth - 20) return maxWidth - 20;
    return std::max(t + 6, (maxWidth - 40) / 3);
}

std::vector<gfx::Rect> KXProductFilterDataManeger::optionFrames(const std::vector<std::string>& titles,
                                                                const gfx::Font& font, double maxWidth, double top) {
    std::vector<gfx::Rect> frames;
    double x = 0, y = top;
    for (size_t i = 0; i < titles.size(); ++i) {
        double w = optionWidth(titles[i], font, maxWidth);
        // x leaves out the left margin of 10, so it is added here. Without the i > 0 test an
        // overwide first option would leave an empty row above it.
        if (i > 0 && x + w + 10 > maxWidth - 10) {
            x = 0;
            y += 40;
        }
        frames.push_back({x + 10, y, w, 30});
        x += w + 10;
    }
    return frames;
}

double KXProductFilterDataManeger::heightForItem(const std::vector<std::string>& titles) const {
    if (titles.empty()) return 0;
    auto frames = optionFrames(titles, textFont, maxWidth, 0);
    // Rows are 40 apart and the frames start at 0, so a last y of 40 means two rows: 60 for the
    // options plus three gaps of 10, 90 in all.
    int rows = static_cast<int>(frames.back().y() / 40) + 1;
    return 30.0 * rows + 10.0 * (rows + 1);
}

double KXProductFilterDataManeger::heightForCatesItem() {
    // 0 stands for not yet computed. The extra 50 is the row the option cell puts above the grid
    // for its separate category option.
    if (cateHeight_ == 0) cateHeight_ = heightForItem(cateTitles) + (selectedCategory ? 50 : 0);
    return cateHeight_;
}

double KXProductFilterDataManeger::heightForBrandsItem() {
    if (brandHeight_ == 0) brandHeight_ = heightForItem(brandTitles);
    return brandHeight_;
}

bool KXProductFilterDataManeger::sectionIsExpanded(int section) const {
    auto it = expandStatus_.find(section);
    return it != expandStatus_.end() && it->second;
}

std::vector<int> KXProductFilterDataManeger::indexedSections() const {
    std::vector<int> kinds;
    if (brandInfo) kinds.push_back(0);
    if (!subCategroyList.empty() || selectedCategory) kinds.push_back(1);
    kinds.push_back(2);
    return kinds;
}

// The position counts chosen conditions only, in the order conditionsDisplay() lists them: with
// just a brand chosen, 0 clears the brand.
void KXProductFilterDataManeger::clearConditionAtIndex(int index) {
    std::vector<int> chosen;
    if (selectedCategory) chosen.push_back(0);
    if (selectedBrand()) chosen.push_back(1);
    if (index < 0 || index >= static_cast<int>(chosen.size())) return;
    if (chosen[static_cast<size_t>(index)] == 1)
        setBrandIndex(-1);
    else
        setCateIndex(-1);
}

std::vector<std::string> KXProductFilterDataManeger::conditionsDisplay() const {
    std::vector<std::string> out;
    if (selectedCategory && selectedCategory->cate_name) out.push_back(*selectedCategory->cate_name);
    if (auto b = selectedBrand(); b && b->name) out.push_back(*b->name);
    return out;
}
