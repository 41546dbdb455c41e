#pragma once
#include <cstdint>
#include <string>

namespace testsupport {

// Pictures a hostile server could send, made byte by byte so that no decoder of ours makes them.

// A valid black-and-white PNG (one bit a pixel, stored deflate blocks) of any size.
std::string blackAndWhitePNG(uint32_t width, uint32_t height);

// The same PNG bytes with the header claiming another size (checksum fixed), so a decoder
// sees a well-formed header and only the pixel data runs short.
std::string withPNGHeaderSize(std::string png, uint32_t width, uint32_t height);

// JPEG bytes with the frame header claiming another size (at most 65535 a side).
std::string withJPEGFrameSize(std::string jpeg, uint16_t width, uint16_t height);

}  // namespace testsupport
