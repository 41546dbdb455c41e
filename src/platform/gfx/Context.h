#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"

typedef struct _cairo cairo_t;

namespace gfx {

class TextLayout;
struct Font;

enum class BlendMode {
    Normal,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    ColorDodge,
    ColorBurn,
    Difference,
    Clear,
    Copy,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    DestinationAtop,
    Xor,
    PlusLighter
};
enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

// A Cairo drawing context in points. It draws into an in-memory bitmap of
// size x scale pixels (which can become an Image or a PNG file), or wraps a
// Cairo context someone else owns. Fill, stroke, line, alpha, blend and
// shadow settings belong to the graphics state (save/restore).
class Context {
public:
    // A transparent (or opaque white) bitmap.
    explicit Context(Size size, double scale = 2, bool opaque = false);
    // A bitmap starting as a copy of image's pixels, at its size and scale.
    explicit Context(const Image& image);
    // Wraps cr without owning it; size is in points.
    Context(cairo_t* cr, Size size, double scale);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    cairo_t* cairo() const { return cr_; }

    // The pixels so far as an image (point size, scale). Null when wrapping.
    Image makeImage() const;
    // The pixels as an image without a copy; the context must draw no more.
    Image takeImage();
    std::optional<std::string> encodePNG() const;
    bool writePNG(const std::filesystem::path& path) const;

    void save();
    void restore();

    // Current transform steps (applied before what is there already).
    void translate(double x, double y);
    void scaleBy(double sx, double sy);
    void rotate(double angle);
    void concat(const AffineTransform& t);
    // The user-to-point transform (without the pixel scale).
    AffineTransform transform() const;
    void setTransform(const AffineTransform& t);

    // Current path.
    void beginPath();
    void moveTo(Point p);
    void lineTo(Point p);
    void curveTo(Point c1, Point c2, Point p);
    void quadTo(Point c, Point p);
    void arc(Point center, double radius, double startAngle, double endAngle, bool clockwise = true);
    void closePath();
    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius);
    void addRoundedRect(const Rect& r, const CornerRadii& radii);
    void addEllipse(const Rect& r);
    void addPath(const Path& p);
    // Fill, stroke and clip consume the current path.
    void fill(FillRule rule = FillRule::Winding);
    void stroke();
    void fillAndStroke(FillRule rule = FillRule::Winding);
    void clip(FillRule rule = FillRule::Winding);

    // State.
    void setFillColor(const Color& c);
    const Color& fillColor() const;
    void setStrokeColor(const Color& c);
    const Color& strokeColor() const;
    void setLineWidth(double w);
    void setLineDash(const std::vector<double>& lengths, double phase = 0);
    void setLineCap(LineCap c);
    void setLineJoin(LineJoin j);
    void setMiterLimit(double m);
    // Multiplies everything drawn afterwards.
    void setAlpha(double a);
    double alpha() const;
    void setBlendMode(BlendMode m);
    BlendMode blendMode() const;
    // Shadow for the following drawing: offset in points, blur radius in
    // points (approximated by a triple box blur), colour with its alpha.
    void setShadow(Size offset, double blur, const Color& color);
    void clearShadow();
    bool hasShadow() const;
    // Draws only the current shadow of p filled (the shape itself is not drawn).
    void drawShadowOfPath(const Path& p);
    // How many blurred shadows this context has painted: a blur reads the pixels around what it
    // shadows, so one painted under a clip differs from the same one painted whole near the clip.
    int blurredShadows() const { return blurredShadows_; }
    void setAntialias(bool on);

    // Shapes (current fill/stroke state).
    void fillRect(const Rect& r);
    void fillRect(const Rect& r, const Color& c);
    void strokeRect(const Rect& r);
    // Makes the rect transparent.
    void clearRect(const Rect& r);
    void fillEllipse(const Rect& r);
    void strokeEllipse(const Rect& r);
    void fillPath(const Path& p, const Color& c, FillRule rule = FillRule::Winding);
    void strokePath(const Path& p, const Color& c, double width);
    void strokeLine(Point from, Point to, const Color& c, double width);

    // Clipping narrows until restore().
    void clipToRect(const Rect& r);
    void clipToPath(const Path& p, FillRule rule = FillRule::Winding);
    // The clip's bounds in user points.
    Rect clipBounds() const;

    // Image into rect, scaled; nine-patch for stretchable images; template
    // images draw in the fill colour.
    void drawImage(const Image& img, const Rect& rect, double alpha = 1, BlendMode mode = BlendMode::Normal);
    // At its own point size.
    void drawImage(const Image& img, Point at, double alpha = 1);
    // Tiles the image over rect.
    void drawTiledImage(const Image& img, const Rect& rect);

    // Text with its top-left at origin.
    void drawText(const TextLayout& layout, Point origin);
    // One line of text in a font and colour, top-left at origin.
    void drawText(const std::string& text, Point origin, const Font& font, const Color& color);
    void drawTextInRect(const std::string& text, const Rect& rect, const Font& font, const Color& color);

    // Fills the current clip (or rect) with a linear gradient between the
    // points; locations default to evenly spread.
    void drawLinearGradient(const std::vector<Color>& colors, const std::vector<double>& locations, Point start,
                            Point end);
    void fillLinearGradient(const Rect& rect, const std::vector<Color>& colors, const std::vector<double>& locations,
                            Point start, Point end);
    void drawRadialGradient(const std::vector<Color>& colors, const std::vector<double>& locations, Point center,
                            double radius);

    // Everything until endTransparencyLayer() is composited as one group
    // with alpha, the blend mode and the shadow set now. bounds (user
    // points) limits the group's size when given.
    void beginTransparencyLayer(double alpha = 1, std::optional<Rect> bounds = std::nullopt);
    void endTransparencyLayer();
    // Masks what was drawn since beginMaskedGroup() by maskImage's alpha in
    // rect (destination-in).
    void beginMaskedGroup();
    void endMaskedGroup(const Image& maskImage, const Rect& rect);
    // Same, with the mask drawn by drawMask (its alpha masks).
    void endMaskedGroupWithDrawnMask(const std::function<void()>& drawMask);

private:
    struct State;
    struct Group;
    State& st();
    const State& st() const;
    template <class F>
    void withShadow(F&& drawOp);
    void paintWithShadow(void* pattern, double alpha, bool shadowOnly = false);
    void applyBlend() const;
    cairo_t* cr_ = nullptr;
    cairo_surface_t* surface_ = nullptr;
    bool owns_ = false;
    Size size_;
    double scale_ = 1;
    std::vector<State> states_;
    std::vector<Group> groups_;
    int blurredShadows_ = 0;
};

// Writes an image's pixels as PNG.
bool writePNG(const Image& image, const std::filesystem::path& path);

}  // namespace gfx
