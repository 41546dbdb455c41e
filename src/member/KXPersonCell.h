#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

namespace ui {
class Label;
class TextField;
}  // namespace ui

// A row of the read-only profile: a name and a value that cannot be edited.
class KXPersonCell : public KXBaseLineCell {
public:
    explicit KXPersonCell(std::string reuseIdentifier = "PersonCell");
    static std::shared_ptr<KXPersonCell> create(std::string reuseIdentifier = "PersonCell") {
        auto c = std::make_shared<KXPersonCell>(std::move(reuseIdentifier));
        c->setUp();
        return c;
    }
    std::shared_ptr<ui::Label> NameLab;
    std::shared_ptr<ui::TextField> VauleLab;
    void layoutSubviews() override;

private:
    void setUp();
};
