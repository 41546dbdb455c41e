#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

class Context;

// A decoded RGBA bitmap with a point size and a scale (pixels per point).
// A value: copies share the immutable pixels. Stretchable images carry cap
// insets and draw as nine-patch; template images draw in a tint colour.
class Image {
public:
    Image();
    ~Image();
    Image(const Image&);
    Image& operator=(const Image&);
    Image(Image&&) noexcept;
    Image& operator=(Image&&) noexcept;

    // A transparent bitmap of whole pixels.
    static Image blank(int pixelWidth, int pixelHeight, double scale = 1);
    static Image filled(Size size, const Color& color, double scale = 2);
    // PNG or JPEG bytes, sniffed. Null image on failure (a file cut short included), and for a picture above
    // maxPixels() or wider or taller than a surface can be (refused before anything is allocated for it).
    static Image decode(std::string_view bytes, double scale = 1);
    // The same, keeping at most maxPixelSide pixels on its longer side (0: all): a larger picture
    // is shrunk as it is decoded and keeps its size in points (its scale drops instead).
    static Image decode(std::string_view bytes, double scale, int maxPixelSide);
    // How many pixels a decoded picture needs: enough to cover a box of boxWidth x boxHeight pixels
    // whatever the box's content mode (0 x 0: the whole picture), and at most maxPixelSide on the
    // longer side (0: no cap). Never more than the picture has.
    struct Fit {
        int boxWidth = 0, boxHeight = 0;
        int maxPixelSide = 0;
    };
    // The same, decoding to the fit: a JPEG shrinks in the decoder, then both kinds are shrunk row
    // by row as they are read, so a picture that claims far more pixels than it is shown with never
    // has them all in memory. The picture keeps its size in points.
    static Image decode(std::string_view bytes, double scale, const Fit& fit);
    // The pixel size a PNG or JPEG header declares ({0, 0} when it cannot be read).
    static std::pair<int, int> declaredPixelSize(std::string_view bytes);
    // The pixel size a picture of w x h pixels is decoded to under a fit.
    static std::pair<int, int> fittedPixelSize(int w, int h, const Fit& fit);
    // The setting "limits.imageMaxPixels" (width times height), 4096 x 4096 when unset.
    static int64_t maxPixels();
    // Reads a file; scale 0 takes it from an "@2x"/"@3x" name, else 1.
    static Image fromFile(const std::filesystem::path& path, double scale = 0);
    // Draws fn into a fresh transparent size x scale bitmap. One of 256 KiB or more with text
    // drawn into it lets the font files' pages go after (releaseFontPages).
    static Image draw(Size size, double scale, const std::function<void(Context&)>& fn);
    // Straight RGBA8 rows (width*4 bytes each).
    static Image fromRGBA(const unsigned char* rgba, int pixelWidth, int pixelHeight, double scale = 1);

    bool isNull() const { return !bits_; }
    explicit operator bool() const { return !isNull(); }
    Size size() const;  // points
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    // Straight colour of a pixel; clear outside.
    Color pixel(int x, int y) const;
    // Straight RGBA8 rows.
    std::string rgba() const;

    // Caps in points (right = width - left - 1, bottom = height - top - 1
    // like the classic two-number form; 0 leaves that axis unstretched).
    Image stretchable(double leftCapWidth, double topCapHeight) const;
    Image resizable(const EdgeInsets& caps) const;
    bool isStretchable() const { return stretchable_; }
    const EdgeInsets& capInsets() const { return caps_; }
    double leftCapWidth() const { return caps_.left; }
    double topCapHeight() const { return caps_.top; }

    // Template colouring: every pixel takes color, keeping its alpha.
    Image tinted(const Color& color) const;
    // Marks the image so views draw it in their tint colour.
    Image asTemplate() const;
    bool isTemplate() const { return template_; }
    // A copy redrawn to size in points (same scale unless given).
    Image scaledTo(Size size, double scale = 0) const;
    // The pixels inside a rect in points.
    Image cropped(const Rect& rect) const;
    Image withScale(double scale) const;
    // Gaussian-like blur (three box passes), radius in points; same size.
    Image blurred(double radius) const;

    std::optional<std::string> encodePNG() const;
    bool writePNG(const std::filesystem::path& path) const;
    // quality 0..1.
    std::optional<std::string> encodeJPEG(double quality = 0.9) const;
    bool writeJPEG(const std::filesystem::path& path, double quality = 0.9) const;

    // Premultiplied ARGB32 Cairo image surface (owned by the image).
    cairo_surface_t* surface() const;
    // Same pixels object (cheap identity check).
    bool sharesPixelsWith(const Image& o) const { return bits_ == o.bits_; }
    // Names the pixels object: the same for copies, never reused by another (0: null).
    std::uint64_t pixelsSerial() const;

    // The picture shrunk to a pixel size, made once and kept with the pixels
    // (a new reference).
    cairo_surface_t* scaledSurface(int pixelWidth, int pixelHeight) const;
    // The picture as it is drawn at a size in points on a screen of deviceScale: when that is whole
    // pixels and clearly fewer than it has, the shrunk copy a drawing would make, as a picture of its
    // own (the same size in points); otherwise this one. Lets a small view hold only what it shows.
    Image shrunkFor(Size points, double deviceScale) const;
    // A copy kept packed (PackedImage) when that takes at most maxShare of its bytes, else this
    // one: a large picture of few colours held while shown, drawn band by band.
    Image keptPacked(double maxShare) const;
    // Kept packed and not yet unpacked (surface() unpacks it for good).
    bool isPacked() const;
    // Rows first to first + count - 1 into data, stride bytes a row, packed or not.
    void unpackRows(int first, int count, unsigned char* data, int stride) const;
    // No other copy shares the pixels, so they may be drawn over (frame reuse).
    bool isSoleHolder() const { return bits_ && bits_.use_count() == 1; }

private:
    struct Bits;
    std::shared_ptr<Bits> bits_;
    double scale_ = 1;
    bool stretchable_ = false;
    bool template_ = false;
    EdgeInsets caps_;
    friend class Context;
};

}  // namespace gfx
