#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/Money.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Image.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// What the sight tickets' screens share: the ticket code read at the gate, the count texts of a
// ticket line, the amounts, the heading row of the ticket tables and the brightness of a screen
// that shows a code.
namespace travel {

// The code text of a ticket order: "travel&tid=<ticket id>&sid=<sight id>", the values as the
// travel host gave them.
std::string ticketCodeText(const std::string& tId, const std::string& merId);
// The code as the gate reads it: the text's Base64 in a QR symbol at level L, `sidePixels` square
// with `quietModules` of white around it; a null picture when it cannot be drawn.
gfx::Image ticketCodeImage(const std::string& codeText, int sidePixels, int quietModules);
// The quiet zones: the pay result's code and its saved picture keep one module, the order list,
// the code pop-up and the order's code page four.
inline constexpr int kPayResultQuietModules = 1;
inline constexpr int kOrderCodeQuietModules = 4;

// Whether a listed order still waits for its payment: the travel host gives it the pay way
// "待支付", and its tickets come with the payment, so it has no code to show at the gate yet.
inline bool awaitsPayment(const std::optional<std::string>& payWay) { return payWay && *payWay == "待支付"; }

// A price text read exactly ("258.5", "0", "" as 0).
Money amountOf(const std::optional<std::string>& text);
// A whole count of a count text ("2", "" as 0).
int64_t countOf(const std::optional<std::string>& text);
// "成人票" 2 "张" "+儿童票" 1 "张": the words in dark grey and the counts in red; empty when both
// counts are 0.
gfx::AttributedString ticketCountText(int64_t adults, int64_t children, double fontSize = 14);

// The album the ticket pictures go to.
inline constexpr const char* kTicketAlbum = "锦葵坊";

// The heading row of the ticket tables: an icon, a title, a date text at the right and a tap area
// over the whole row (the ticket page opens the date there). Title, date and tap area carry the
// tags 102, 103 and 104.
class TicketHeaderCell : public ui::TableViewCell {
public:
    static constexpr double kHeight = 50;
    explicit TicketHeaderCell(std::string reuseIdentifier = "TicketHeaderCell");
    static std::shared_ptr<TicketHeaderCell> create(std::string reuseIdentifier = "TicketHeaderCell");

    std::shared_ptr<ui::ImageView> iconView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> dateLabel;
    std::shared_ptr<ui::Button> tapArea;

    void configure(const std::string& icon, const std::string& title, const std::string& date);
    void layoutSubviews() override;
};

// Raises the display's brightness while a code is shown and keeps the display awake; gives back
// exactly the brightness it found, so leaving the screen never leaves the display brighter or
// darker than before.
class CodeBrightness {
public:
    void screenWillAppear();
    void screenWillDisappear();
    ~CodeBrightness();

private:
    std::optional<double> before_;
};

}  // namespace travel
