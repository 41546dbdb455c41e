#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"

// A caption and its value, right-aligned: the value rows of the confirmation, detail and payment tables.
class KXCITableViewConfirmDetailCell : public KXBaseLineCell {
public:
    static constexpr const char* kReuseIdentifier = "detailCell";
    explicit KXCITableViewConfirmDetailCell(std::string reuseIdentifier = kReuseIdentifier);
    static std::shared_ptr<KXCITableViewConfirmDetailCell> create() {
        return std::make_shared<KXCITableViewConfirmDetailCell>();
    }
    // Both texts at once, so a reused row never keeps its earlier row's value.
    void show(const std::string& caption, const std::string& value);
    void layoutSubviews() override;
    // The height of a row of that width showing both texts whole: at least `least`, more when the
    // value (a long name, e-mail or address) goes on over more lines.
    static double heightFor(const std::string& caption, const std::string& value, double width, double least = 44);
};
