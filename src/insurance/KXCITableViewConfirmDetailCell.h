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
};
