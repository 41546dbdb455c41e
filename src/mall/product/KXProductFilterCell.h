#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/Font.h"

class KXMallParamItemView;

// A grid of selectable options (categories or brands) of the filter panel; the chosen category may
// show first as an option of its own (tag 999). Reports the chosen position (-1: none).
class KXProductFilterCell : public KXBaseLineCell {
public:
    explicit KXProductFilterCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 std::string reuseIdentifier = "");
    std::vector<std::string> items;
    std::optional<std::string> curSelectItem;
    int currSelectIndex = -1;
    gfx::Font textFont = gfx::Font::system(14);
    double maxWidth = 0;
    std::function<void(int)> indexChange;

    void setItems(const std::vector<std::string>& list);
    void setCurSelectItem(const std::optional<std::string>& item);
    void setCurrSelectIndex(int index);
    void didSelectItem(KXMallParamItemView& option);
    void updateItemView();
    void prepareForReuse() override;

private:
    std::shared_ptr<KXMallParamItemView> optionTagged(int tag) const;
    bool built_ = false;
};
