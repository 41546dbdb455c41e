#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "HttpKit/Product/KXBrandSummary.h"
#include "platform/foundation/Object.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Rect.h"

// The filter state of one searched list: the category and brand options of the last reply, the
// chosen ones, the typed price bounds, which panel sections are expanded and the option grids'
// heights. The list fills it from each reply and builds its next search from it.
class KXProductFilterDataManeger : public fnd::Object {
    FND_CREATE(KXProductFilterDataManeger)
public:
    std::vector<std::shared_ptr<KXMallCategoryInfo>> subCategroyList;
    std::shared_ptr<KXBrandSummary> brandInfo;
    std::shared_ptr<KXMallCategoryInfo> parentCategory;
    std::shared_ptr<KXMallCategoryInfo> selectedCategory;
    int cateIndex = -100;
    int brandIndex = -100;
    std::optional<std::string> minPrice, maxPrice;
    std::vector<std::string> cateTitles, brandTitles;
    double maxWidth = 0;
    gfx::Font textFont = gfx::Font::system(14);

    void setSubCategroyList(const std::vector<std::shared_ptr<KXMallCategoryInfo>>& list);
    void setBrandInfo(const std::shared_ptr<KXBrandSummary>& info);
    void setParentCategory(const std::shared_ptr<KXMallCategoryInfo>& c) { parentCategory = c; }
    void setSelectedCategory(const std::shared_ptr<KXMallCategoryInfo>& c) { selectedCategory = c; }
    void setCateIndex(int index);
    void setBrandIndex(int index) { brandIndex = index; }
    // Kept for the panel's reset; what selectedBrand() answers follows brandIndex only.
    void setSelectedBrand(const std::shared_ptr<KXBrandItem>&) {}
    std::shared_ptr<KXBrandItem> selectedBrand() const;
    void setMinPrice(std::optional<std::string> p) { minPrice = std::move(p); }
    void setMaxPrice(std::optional<std::string> p) { maxPrice = std::move(p); }

    // The brands offered: those the search is restricted to when there are any, else all.
    const std::vector<std::shared_ptr<KXBrandItem>>& brandOptions() const;
    static std::vector<std::string> titleOfItems(const std::vector<std::shared_ptr<KXMallCategoryInfo>>& items);
    static std::vector<std::string> titleOfItems(const std::vector<std::shared_ptr<KXBrandItem>>& items);

    // The option rules shared with the option cell.
    static double optionWidth(const std::string& title, const gfx::Font& font, double maxWidth);
    static std::vector<gfx::Rect> optionFrames(const std::vector<std::string>& titles, const gfx::Font& font,
                                               double maxWidth, double top);
    double heightForItem(const std::vector<std::string>& titles) const;
    double heightForCatesItem();
    double heightForBrandsItem();

    void reverseSectionExpand(int section) { expandStatus_[section] = !sectionIsExpanded(section); }
    void setSectionIsExpand(int section, bool expand) { expandStatus_[section] = expand; }
    bool sectionIsExpanded(int section) const;

    // Kinds present, in display order: 0 brand, 1 category, 2 price range.
    std::vector<int> indexedSections() const;
    // Clears the chosen condition at this position among category (first) and brand.
    void clearConditionAtIndex(int index);
    std::vector<std::string> conditionsDisplay() const;

private:
    std::map<int, bool> expandStatus_{{0, false}, {1, false}, {2, false}};
    double cateHeight_ = 0, brandHeight_ = 0;
};
