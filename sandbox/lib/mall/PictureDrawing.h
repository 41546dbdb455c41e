#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sandbox {

enum class PictureFormat { Jpeg, Png };

// What one picture of the mall shows. The same job always gives the same bytes.
struct PictureJob {
    std::string kind;  // the look: "p" product, "s" store logo, "sb" store banner, "b" brand logo,
                       // "c" category icon ("ci" without its name), "cb" category banner, "h"/"ad" wide
                       // banners, "v" video still, "sv" service promise page, "q" price-comparison
                       // platform, "a" portrait
    int width = 0;
    int height = 0;
    PictureFormat format = PictureFormat::Jpeg;
    std::string title;               // the large text: a short Chinese name
    std::string subtitle;            // a smaller line: a SKU value, a slogan
    std::string shape;               // the silhouette ("phone", "shirt", "wine" ...)
    std::uint32_t color = 0x888888;  // 0xRRGGBB, the picture's own colour
    std::vector<std::string> lines;  // further text: the brand on a product, the body of a page
    std::uint32_t seed = 0;          // varies the pattern between pictures of one colour
};

// Draws the job with Cairo and Pango (Noto Sans CJK SC) and encodes it: JPEG (libjpeg, quality
// 85) or PNG (Cairo). May be called from any thread; drawing is serialised.
std::string drawPicture(const PictureJob& job);
// The same bytes, drawn once and kept for the process (up to a few tens of megabytes, then drawn
// afresh): for routes that draw on every request, where the same pictures are asked for again.
std::string keptPicture(const PictureJob& job);

// Whether the bytes are a JPEG picture that decodes whole (not merely bytes beginning as one).
bool isWholeJpeg(const std::string& bytes);
// The same for a PNG picture (its size read from the header before anything is decoded).
bool isWholePng(const std::string& bytes);
// The largest photo the sandbox's uploads take: a phone's photo as JPEG.
inline constexpr std::size_t kPhonePhotoMaxBytes = 4u << 20;

// A short clip for the video player: `frames` JPEG frames of the job's size, each a part of a
// multipart/x-mixed-replace body ("--boundary", Content-Type and Content-Length, the frame),
// closed by "--boundary--". The frames show the title and a running time code.
std::string drawClip(const PictureJob& job, int frames, const std::string& boundary);

// "#E8C07D" as 0xE8C07D; 0x888888 for anything else.
std::uint32_t colorFromHex(const std::string& text);

}  // namespace sandbox
