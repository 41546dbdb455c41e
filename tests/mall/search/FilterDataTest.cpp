#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "HttpKit/Product/KXBrandSummary.h"
#include "HttpKit/Product/KXProductListSummary.h"
#include "mall/product/KXMallParamItemView.h"
#include "mall/product/KXProductFilterCell.h"
#include "mall/product/KXProductFilterDataManeger.h"
#include "mall/product/KXProductFilterViewController.h"
#include "mall/search/KXMallSearchResultController.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "support/AppTestEnv.h"

// The filter panel's state (options, choices, grid sizes), its option grid as a member taps it, and
// what a chosen filter makes the search send.
class FilterDataTest : public AppTestEnv {
protected:
    static constexpr const char* kSearch = "/product/searchProduct.action";

    static std::shared_ptr<KXMallCategoryInfo> category(const std::string& id, const std::string& name) {
        auto c = KXMallCategoryInfo::create();
        c->cate_id = id;
        c->cate_name = name;
        return c;
    }
    static std::shared_ptr<KXBrandItem> brand(const std::string& code, const std::string& name) {
        auto b = KXBrandItem::create();
        b->code = code;
        b->name = name;
        return b;
    }
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v) && driver().checkDrawnText(*v).empty();
    }
    // What the last search narrowed by inside its "expandedRequest".
    std::string sentExpanded(const char* key) {
        auto expanded = fnd::json::parse(sent(kSearch, "expandedRequest"));
        if (!expanded || !expanded->is_object() || !expanded->contains(key)) return "";
        const auto& v = (*expanded)[key];
        if (v.is_string()) return v.get<std::string>();
        std::string out;
        for (const auto& e : v) out += (out.empty() ? "" : ",") + e.get<std::string>();
        return out;
    }
};

TEST_F(FilterDataTest, OptionGridsShareRowsAndClipLongTitles) {
    struct Case {
        const char* name;
        std::vector<std::string> titles;
        std::vector<double> widths;  // of each option, in order
        std::vector<double> rows;    // the top of each option
        double height;
    };
    const std::string wide = "超长的品牌名称超长的品牌名称超长的品牌名称超长";
    const Case cases[] = {
        {"nothing", {}, {}, {}, 0},
        {"three share a row, the fourth opens the next",
         {"手机", "耳机", "平板", "手表"},
         {70, 70, 70, 70},
         {0, 0, 0, 40},
         90},
        {"a title past the width is clipped and alone", {wide, "手机"}, {230, 70}, {0, 40}, 90},
        {"one", {"手机"}, {70}, {0}, 50},
    };
    auto data = KXProductFilterDataManeger::create();
    data->maxWidth = 250;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto frames = KXProductFilterDataManeger::optionFrames(c.titles, data->textFont, 250, 0);
        ASSERT_EQ(frames.size(), c.titles.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_DOUBLE_EQ(frames[i].width(), c.widths[i]) << i;
            EXPECT_DOUBLE_EQ(frames[i].y(), c.rows[i]) << i;
            EXPECT_LE(frames[i].maxX(), 250 - 10 + 0.001) << i;
        }
        EXPECT_DOUBLE_EQ(data->heightForItem(c.titles), c.height);
    }
    // The category grid is measured once, with the chosen category's own option above it.
    data->setSubCategroyList({category("1101", "手机"), category("1102", "耳机")});
    data->setCateIndex(0);
    EXPECT_DOUBLE_EQ(data->heightForCatesItem(), 100);
    data->setCateIndex(-1);
    EXPECT_DOUBLE_EQ(data->heightForCatesItem(), 100);
}

TEST_F(FilterDataTest, ChoicesFollowTheOptionsOfTheLastReply) {
    auto data = KXProductFilterDataManeger::create();
    EXPECT_EQ(data->cateIndex, -100);
    EXPECT_EQ(data->brandIndex, -100);
    EXPECT_EQ(data->indexedSections(), (std::vector<int>{2}));
    auto nameless = category("1103", "");
    nameless->cate_name.reset();
    data->setSubCategroyList({category("1101", "手机"), category("1102", "耳机"), nameless});
    EXPECT_EQ(data->cateTitles, (std::vector<std::string>{"手机", "耳机"}));

    // An index at or past the count chooses nothing.
    for (int index : {1, 3, 4, -1}) {
        SCOPED_TRACE(index);
        data->setCateIndex(index);
        if (index == 1) {
            ASSERT_TRUE(data->selectedCategory);
            EXPECT_EQ(data->selectedCategory->cate_id, "1102");
        } else {
            EXPECT_FALSE(data->selectedCategory);
        }
    }

    // The server reports one brand as chosen: only it is offered, and chosen.
    auto brands = KXBrandSummary::create();
    brands->productAttibuteArray = {brand("B01", "极客派"), brand("B02", "星耀")};
    brands->selectedProductAttributeArray = {brand("B02", "星耀")};
    data->setBrandInfo(brands);
    EXPECT_EQ(data->brandIndex, 0);
    EXPECT_EQ(data->brandTitles, (std::vector<std::string>{"星耀"}));
    ASSERT_TRUE(data->selectedBrand());
    EXPECT_EQ(data->selectedBrand()->code, "B02");
    EXPECT_EQ(data->indexedSections(), (std::vector<int>{0, 1, 2}));
    // A brand written directly does not change the choice; only the index does.
    data->setSelectedBrand(nullptr);
    EXPECT_TRUE(data->selectedBrand());

    // The header's condition buttons: category first, then brand.
    struct Clear {
        const char* name;
        bool categoryChosen;
        int index;
        bool categoryLeft, brandLeft;
    };
    const Clear clears[] = {
        {"only a brand: 0 is the brand", false, 0, false, false},
        {"both: 0 is the category", true, 0, false, true},
        {"both: 1 is the brand", true, 1, true, false},
        {"past the end: nothing", true, 2, true, true},
    };
    for (const auto& c : clears) {
        SCOPED_TRACE(c.name);
        data->setCateIndex(c.categoryChosen ? 0 : -1);
        data->setBrandIndex(0);
        data->clearConditionAtIndex(c.index);
        EXPECT_EQ(static_cast<bool>(data->selectedCategory), c.categoryLeft);
        EXPECT_EQ(static_cast<bool>(data->selectedBrand()), c.brandLeft);
    }
    data->setCateIndex(0);
    data->setBrandIndex(0);
    EXPECT_EQ(data->conditionsDisplay(), (std::vector<std::string>{"手机", "星耀"}));

    // Sections stay expanded across replies.
    data->reverseSectionExpand(1);
    data->setBrandInfo(KXBrandSummary::create());
    EXPECT_TRUE(data->sectionIsExpanded(1));
    EXPECT_FALSE(data->sectionIsExpanded(0));
    EXPECT_EQ(data->brandIndex, -100);
}

TEST_F(FilterDataTest, TappingTheChosenOptionOrTheCategoryOnTopChoosesNothing) {
    show(ui::ViewController::create());
    auto cell = std::make_shared<KXProductFilterCell>(ui::TableViewCellStyle::Default, "sidebarMenuCellIdentifier");
    cell->setFrame({0, 80, 270, 140});
    cell->maxWidth = 250;
    std::vector<int> reported;
    cell->indexChange = [&](int i) { reported.push_back(i); };
    cell->setCurSelectItem(std::string("数码"));
    cell->setItems({"手机", "耳机", "平板"});
    nav->topViewController()->view()->addSubview(cell);
    driver().wait(0.2);
    auto option = [&](int tag) {
        for (auto& v : cell->contentView()->subviews())
            if (v->tag == tag) return std::dynamic_pointer_cast<KXMallParamItemView>(v);
        return std::shared_ptr<KXMallParamItemView>();
    };
    auto chosen = [&] {
        std::vector<int> tags;
        for (auto& v : cell->contentView()->subviews())
            if (auto o = std::dynamic_pointer_cast<KXMallParamItemView>(v); o && o->isSelected())
                tags.push_back(o->tag);
        return tags;
    };
    // The chosen category is an option of its own on top, chosen; the others start a row lower.
    ASSERT_TRUE(option(999));
    EXPECT_TRUE(seen("数码"));
    EXPECT_DOUBLE_EQ(option(1000)->frame().y(), 50);
    EXPECT_EQ(chosen(), (std::vector<int>{999}));

    struct Tap {
        const char* title;
        int reports;
        std::vector<int> chosenAfter;
    };
    const Tap taps[] = {
        {"耳机", 1, {1001}},  // another option: it alone is chosen
        {"耳机", -1, {}},     // the chosen one again: nothing
        {"平板", 2, {1002}},
        {"手机", 0, {1000}},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.title);
        ASSERT_TRUE(tapText(t.title));
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), t.reports);
        EXPECT_EQ(chosen(), t.chosenAfter);
    }
    // The category on top reports -1 whatever was chosen below.
    cell->updateItemView();
    ASSERT_TRUE(tapText("数码"));
    EXPECT_EQ(reported.back(), -1);
    // A reused cell forgets its choice.
    cell->prepareForReuse();
    EXPECT_EQ(cell->currSelectIndex, -1);
}

// A category chosen in the panel narrows the search to it; the category on top clears it again,
// back to its parent; the reset sends nothing of the filter.
TEST_F(FilterDataTest, TheChosenCategoryIsWhatTheSearchSends) {
    show(ui::ViewController::create());
    auto screen = KXMallSearchResultController::create();
    screen->setSearchKey("手机");
    nav->pushViewController(screen, false);
    auto settle = [&] { untilSettled([&] { return !screen->isLoading && loadingDone(); }); };
    settle();
    ASSERT_TRUE(screen->filterData);
    ASSERT_FALSE(screen->filterData->cateTitles.empty());
    EXPECT_EQ(sentExpanded("categoryId"), "");
    ASSERT_TRUE(tapText("筛选"));
    driver().wait(0.5);
    ASSERT_TRUE(screen->filterViewController && screen->filterViewController->isShow);
    EXPECT_TRUE(seen("分类"));
    const auto pick = screen->filterData->subCategroyList[0];
    ASSERT_TRUE(seen(*pick->cate_name));
    ASSERT_TRUE(tapText(*pick->cate_name));
    settle();
    EXPECT_EQ(sentExpanded("categoryId"), *pick->cate_id);
    ASSERT_FALSE(screen->goodsList.empty());
    for (auto& e : screen->goodsList) {
        auto p = std::dynamic_pointer_cast<KXProductListSummary>(e);
        auto goods = server->catalogue().goodsById(*p->productId);
        ASSERT_TRUE(goods);
        EXPECT_TRUE(server->catalogue().inCategory(*goods, *pick->cate_id)) << *p->productName;
    }
    // The reply reports the category as chosen: it shows on top of the grid, chosen.
    ASSERT_TRUE(screen->filterData->selectedCategory);
    EXPECT_EQ(screen->filterData->selectedCategory->cate_id, pick->cate_id);
    driver().wait(0.5);
    EXPECT_TRUE(seen(*pick->cate_name));

    // Tapping it clears the choice: the search goes back to the category above it, if any.
    const auto parent = screen->filterData->parentCategory;
    ASSERT_TRUE(tapText(*pick->cate_name));
    settle();
    EXPECT_EQ(sentExpanded("categoryId"), parent ? parent->cate_id.value_or("") : "");

    // The reset drops every condition.
    auto brands = screen->filterData->brandTitles;
    ASSERT_FALSE(brands.empty());
    driver().wait(0.5);
    ASSERT_TRUE(tapText(brands[0]));
    settle();
    EXPECT_FALSE(sentExpanded("brandId").empty());
    ASSERT_TRUE(tapText("重置"));
    settle();
    EXPECT_EQ(sentExpanded("categoryId"), "");
    EXPECT_EQ(sentExpanded("brandId"), "");
    EXPECT_FALSE(sentHas(kSearch, "lowPrice"));
    EXPECT_FALSE(sentHas(kSearch, "highPrice"));
}
