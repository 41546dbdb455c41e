#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace ui {
class Button;
class Label;
class NavigationController;
class ScrollView;
class TextField;
class View;
class ViewController;
}  // namespace ui
class KXPlaceholderTextView;

// Small pieces the red-packet screens share.
namespace redpacket {

// The alert "提示" with one "确定".
void alert(const std::string& message);
// A custom button with stretched backgrounds (normal and, when given, highlighted).
std::shared_ptr<ui::Button> imageButton(const gfx::Rect& frame, const std::string& title, const std::string& normal,
                                        const std::string& highlighted, double cap);
void setBackgrounds(ui::Button& button, const std::string& normal, const std::string& highlighted, double cap);
std::shared_ptr<ui::Label> label(const gfx::Rect& frame, const std::string& text, double size, const gfx::Color& color,
                                 int alignment = 0);
// The member's cash coupons as the stored record holds them.
int64_t storedBalance();
// "帐户可用现金券:%ld".
std::string balanceLine(int64_t balance);
// Pops to the red-packet home nearest the top of the stack; nothing when none is on it.
bool popToHome(ui::NavigationController* nav);
// Scales a frame of the 320-point design to the screen's width (x, y, width and height).
gfx::Rect scaled(const gfx::Rect& r);
// Lays a label's height out to its text within its width; returns the text's height.
double fitHeight(ui::Label& label);
// The cream page under the navigation bar: sets the owner's view and returns the scroll view filling it.
std::shared_ptr<ui::ScrollView> creamScrollPage(ui::ViewController& owner);
// A form's page: the scroll view itself is cream and one point taller than the page, so it always drags.
std::shared_ptr<ui::ScrollView> formScrollPage(ui::ViewController& owner);
// A right-aligned number field with 10-point margins on both sides.
std::shared_ptr<ui::TextField> amountField(const gfx::Rect& frame, const std::string& placeholder);
// The white greeting box; the default greeting shows until the member types one.
std::shared_ptr<KXPlaceholderTextView> greetingView(const gfx::Rect& frame, const std::string& placeholder);
// Asks "是否放弃正在编辑的红包?"; "确定" pops the form.
void confirmDiscard(ui::ViewController& form);

}  // namespace redpacket

namespace gfx {
class Image;
}
namespace sdk {
class ShareServiceDelegate;
}

namespace redpacket {
// Shares a picture through the share service's sheet (QQ, WeChat friends and moments, microblog).
void sharePicture(const gfx::Image& picture, std::weak_ptr<sdk::ShareServiceDelegate> delegate);
}  // namespace redpacket
