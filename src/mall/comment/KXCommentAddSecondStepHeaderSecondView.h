#pragma once
#include <memory>
#include <string>

#include "mall/comment/CommentStarRows.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

class commitDelegate {
public:
    virtual ~commitDelegate() = default;
    virtual void changeBtnState(bool complete) {}
};

// The follow-up's form head: the follow-up text (at most 200 characters) over the earlier
// comment's scores (read-only) and text.
class KXCommentAddSecondStepHeaderSecondView : public ui::View, public ui::TextViewDelegate {
    FND_CREATE(KXCommentAddSecondStepHeaderSecondView)
public:
    static constexpr size_t kMaxLength = 200;
    static constexpr const char* kPlaceholder = "宝贝用了一段时间，说说使用感受吧";

    explicit KXCommentAddSecondStepHeaderSecondView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXCommentAddSecondStepHeaderSecondView> initMyNib();

    std::shared_ptr<ui::Label> commentLabel;
    std::shared_ptr<ui::TextView> commentTextView;
    std::shared_ptr<ui::Label> textViewPlaceHoldeLabel, textViewNumber;
    std::shared_ptr<ui::View> descStarbgView, serviceStarbgView, sppedStarbgView;
    bool isEnable = false;
    std::weak_ptr<commitDelegate> delegate;
    CommentStarRows rows;

    // Shows the earlier comment's text and lays the head out to fit it.
    void setEarlierComment(const std::string& text);

    bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override;
    void textViewDidBeginEditing(ui::TextView&) override;
    void textViewDidChange(ui::TextView&) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
};
