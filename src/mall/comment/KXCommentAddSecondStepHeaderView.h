#pragma once
#include <cstdint>
#include <memory>

#include "mall/comment/CommentStarRows.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class CommentAddSecondStepHeaderViewDelegate {
public:
    virtual ~CommentAddSecondStepHeaderViewDelegate() = default;
    virtual void toChangeBtnState(bool complete) {}
    virtual void toUpContentViewFrame() {}
    virtual void toDownContentViewFrame() {}
};

// The first comment's form head: three star rows and a text of at most 200 characters.
class KXCommentAddSecondStepHeaderView : public ui::View, public ui::TextViewDelegate {
    FND_CREATE(KXCommentAddSecondStepHeaderView)
public:
    static constexpr size_t kMaxLength = 200;
    static constexpr const char* kPlaceholder = "宝贝满足你的期待吗？说说它的优点和美中不足的地方吧";

    explicit KXCommentAddSecondStepHeaderView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXCommentAddSecondStepHeaderView> initMyNib();

    std::shared_ptr<ui::TextView> descTextView;
    std::shared_ptr<ui::Label> textViewPlaceHoldLabel, textNumber;
    std::shared_ptr<ui::View> descStarBGView, serviceStarBGView, speedStarBGView;
    int64_t descStarNumber = 0, seviceStarNumber = 0, speedStarNumber = 0;
    bool isEnable = false;
    std::weak_ptr<CommentAddSecondStepHeaderViewDelegate> delegate;
    CommentStarRows rows;

    void descStarClicked(ui::Button& star);
    void serviceStarClicked(ui::Button& star);
    void speedStarClicked(ui::Button& star);
    // Whether the text and all three scores are there; tells the delegate.
    void evaluate();

    bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override;
    void textViewDidBeginEditing(ui::TextView&) override;
    void textViewDidChange(ui::TextView&) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

    // The row's new score after a touch on star `tag` (rows based 10, 20, 30).
    static int64_t starTouched(CommentStarRows& rows, int row, int tag);

private:
    void wire();
    fnd::NotificationCenter::Token willShow_, willHide_;
};
