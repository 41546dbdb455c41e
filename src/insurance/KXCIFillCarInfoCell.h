#pragma once
#include <memory>
#include <string>

#include "HttpKit/Insurance/KXCICarInfoFillType.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class KXCIFillCarInfoCell;

class KXCIFillCarInfoCellDelegate {
public:
    virtual ~KXCIFillCarInfoCellDelegate() = default;
    // The text field's editing ended; its text is in the input's value.
    virtual void didTextInputFinished(KXCIFillCarInfoCell& cell) {}
    // Return was tapped in the row whose tag is index - 1.
    virtual void didTextInputNext(int index) {}
    // The tick box toggled; "1" or "0" is in the input's value.
    virtual void didEidtCheckStatus(bool checked) {}
};

// One server-defined input as a row: its caption and, by its kind, a text field ("10"), a tick box
// ("20") or its value with a disclosure arrow ("21", "40", "100"). Its tag is its section.
class KXCIFillCarInfoCell : public KXBaseLineCell, public ui::TextFieldDelegate {
public:
    static constexpr const char* kReuseIdentifier = "fillCFarInfoCellId";
    explicit KXCIFillCarInfoCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCIFillCarInfoCell> create();

    std::shared_ptr<KXCICarInfoFillType> infoType;
    bool isChecked = false;
    std::weak_ptr<KXCIFillCarInfoCellDelegate> delegate;

    // Made on first use.
    const std::shared_ptr<ui::TextField>& inputTF();
    const std::shared_ptr<ui::Label>& descLab();
    const std::shared_ptr<ui::Button>& checkBtn();

    void setInfoType(const std::shared_ptr<KXCICarInfoFillType>& input);
    void layoutSubviews() override;
    // The height of a row of that width showing the input's value whole (a long model over more lines).
    static double heightFor(const std::shared_ptr<KXCICarInfoFillType>& input, double width);

    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void toggle();
    std::shared_ptr<ui::TextField> inputTF_;
    std::shared_ptr<ui::Label> descLab_;
    std::shared_ptr<ui::Button> checkBtn_;
};
