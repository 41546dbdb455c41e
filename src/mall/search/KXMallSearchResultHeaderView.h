/*
 * Pairs the header view with the callback interface through which it reports taps. Callers obtain
 * the view from create, set the delegate, and then switch its content with the public setters,
 * which share one label and adjust the height.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Both callbacks have empty bodies, so an implementer overrides just those it needs.
class KXMallSearchResultHeaderViewDelegate {
public:
    virtual ~KXMallSearchResultHeaderViewDelegate() = default;
    virtual void clearConditionAtIndex(int index) {}
    virtual void reloadWithCorrect() {}
};

// The head of the search results: the no-result line, the chosen conditions (each a button that
// clears it) or the corrected keyword; collapsed to nothing otherwise.
class KXMallSearchResultHeaderView : public ui::View {
public:
    explicit KXMallSearchResultHeaderView(const gfx::Rect& frame = {});
    // Use this rather than the constructor, which leaves line_ null although layoutSubviews
    // dereferences it. The shared ownership made here is also what shared_from_this relies on when
    // taps are wired.
    static std::shared_ptr<KXMallSearchResultHeaderView> create(const gfx::Rect& frame) {
        auto v = std::make_shared<KXMallSearchResultHeaderView>(frame);
        v->build();
        return v;
    }
    static constexpr const char* kNullText = "亲，未找到你需要的商品。\n别人都在买...";

    std::shared_ptr<KXMallCategoryInfo> cate;
    // The titles last given to setConditions; cateBtns is built from them in the same order.
    std::vector<std::string> conditions;
    std::weak_ptr<KXMallSearchResultHeaderViewDelegate> delegate;
    std::vector<std::shared_ptr<ui::Button>> cateBtns;

    // Made on first use.
    const std::shared_ptr<ui::Label>& cateLabel();
    void setNull();
    void setHide();
    void setConditions(const std::vector<std::string>& titles);
    void setCorrectNameWithWrongName(const std::string& correct, const std::string& wrong);
    void setCateBtnShow(bool show);
    void clearConditionBtns();
    void conditionTapped(ui::Button& b);
    void layoutSubviews() override;

private:
    void build();
    void sizeLabelToText(const std::string& text);
    void setHeight(double h);
    std::shared_ptr<ui::Label> cateLabel_;
    std::shared_ptr<ui::ImageView> line_;
    // The recognizer now on the label, kept so that it can be removed; null when no corrected line
    // awaits a tap.
    std::shared_ptr<ui::GestureRecognizer> correctTap_;
};
