#pragma once
#include <cstdint>

namespace ui {

// Bit set of control events; the values are those the app stores and names.
using ControlEvents = uint32_t;

namespace ControlEvent {
inline constexpr ControlEvents TouchDown = 1u << 0;
inline constexpr ControlEvents TouchDownRepeat = 1u << 1;
inline constexpr ControlEvents TouchDragInside = 1u << 2;
inline constexpr ControlEvents TouchDragOutside = 1u << 3;
inline constexpr ControlEvents TouchDragEnter = 1u << 4;
inline constexpr ControlEvents TouchDragExit = 1u << 5;
inline constexpr ControlEvents TouchUpInside = 1u << 6;
inline constexpr ControlEvents TouchUpOutside = 1u << 7;
inline constexpr ControlEvents TouchCancel = 1u << 8;
inline constexpr ControlEvents ValueChanged = 1u << 12;
inline constexpr ControlEvents EditingDidBegin = 1u << 16;
inline constexpr ControlEvents EditingChanged = 1u << 17;
inline constexpr ControlEvents EditingDidEnd = 1u << 18;
inline constexpr ControlEvents EditingDidEndOnExit = 1u << 19;
inline constexpr ControlEvents AllTouchEvents = 0x00000FFFu;
inline constexpr ControlEvents AllEditingEvents = 0x000F0000u;
inline constexpr ControlEvents ApplicationReserved = 0x0F000000u;
inline constexpr ControlEvents SystemReserved = 0xF0000000u;
inline constexpr ControlEvents AllEvents = 0xFFFFFFFFu;
}  // namespace ControlEvent

// Control states, also a bit set (normal is no bit).
using ControlState = uint32_t;
namespace ControlStateBit {
inline constexpr ControlState Normal = 0;
inline constexpr ControlState Highlighted = 1u << 0;
inline constexpr ControlState Disabled = 1u << 1;
inline constexpr ControlState Selected = 1u << 2;
}  // namespace ControlStateBit

}  // namespace ui
