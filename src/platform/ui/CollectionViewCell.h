#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

// A header, footer or other supplementary view of a collection, reusable by identifier.
class CollectionReusableView : public View {
    FND_CREATE(CollectionReusableView)
public:
    explicit CollectionReusableView(std::string reuseIdentifier = "") : reuseIdentifier_(std::move(reuseIdentifier)) {}
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    virtual void prepareForReuse() {}

private:
    std::string reuseIdentifier_;
};

// One item of a collection: a content view and selection state.
class CollectionViewCell : public CollectionReusableView {
    FND_CREATE(CollectionViewCell)
public:
    explicit CollectionViewCell(std::string reuseIdentifier = "");

    const std::shared_ptr<View>& contentView() const { return contentView_; }
    void setBackgroundView(std::shared_ptr<View> v);
    void setSelectedBackgroundView(std::shared_ptr<View> v);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool s);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool h) { highlighted_ = h; }
    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_, backgroundView_, selectedBackgroundView_;
    bool selected_ = false, highlighted_ = false;
};

}  // namespace ui
