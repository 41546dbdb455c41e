#include "platform/gfx/Image.h"

#include <cairo.h>
#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/foundation/Settings.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/FontPages.h"
#include "platform/gfx/ImageBits.h"

namespace gfx {

namespace {
// Cairo's own limit on an image surface's side.
constexpr int64_t kSurfaceMaxSide = 32767;

// A surface, or nullptr when Cairo cannot make one (too large, no memory): an error
// surface has no pixels to write to.
cairo_surface_t* newSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h));
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_data(s)) return s;
    cairo_surface_destroy(s);
    return nullptr;
}

// Whether a picture of this size may be decoded, asked before anything is allocated for it.
bool acceptableSize(uint64_t w, uint64_t h) {
    return w > 0 && h > 0 && w <= uint64_t(kSurfaceMaxSide) && h <= uint64_t(kSurfaceMaxSide) &&
           w * h <= uint64_t(Image::maxPixels());
}

// One straight RGBA pixel as a premultiplied native ARGB32 word.
uint32_t premultiplied(const unsigned char* p) {
    unsigned r = p[0], g = p[1], b = p[2], a = p[3];
    if (a != 255) {
        r = (r * a + 127) / 255;
        g = (g * a + 127) / 255;
        b = (b * a + 127) / 255;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Straight RGBA rows into a premultiplied ARGB32 surface.
cairo_surface_t* surfaceFromRGBA(const unsigned char* rgba, int w, int h, size_t rowBytes) {
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        const unsigned char* src = rgba + y * rowBytes;
        auto* row = reinterpret_cast<uint32_t*>(dst + y * stride);
        for (int x = 0; x < w; ++x) row[x] = premultiplied(src + 4 * x);
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// A surface whose pixels were written as straight RGBA bytes (a decoder's rows, put in place) made
// premultiplied native ARGB32 where it stands: a picture decoded whole needs no second buffer.
void premultiplyInPlace(cairo_surface_t* s) {
    unsigned char* data = cairo_image_surface_get_data(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        unsigned char* bytes = data + size_t(y) * size_t(stride);
        auto* row = reinterpret_cast<uint32_t*>(bytes);
        for (int x = 0; x < w; ++x) row[x] = premultiplied(bytes + 4 * x);
    }
    cairo_surface_mark_dirty(s);
}

std::string surfaceToRGBA(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::string out(size_t(w) * h * 4, '\0');
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            char* d = &out[(size_t(y) * w + x) * 4];
            d[0] = (char)r;
            d[1] = (char)g;
            d[2] = (char)b;
            d[3] = (char)a;
        }
    }
    return out;
}

// A surface of exactly w x h pixels drawn from s (the same one when it is that size already).
cairo_surface_t* shrinkTo(cairo_surface_t* s, int w, int h) {
    const int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
    if (w == sw && h == sh) return s;
    cairo_surface_t* out = newSurface(w, h);
    if (!out) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, double(w) / sw, double(h) / sh);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return out;
}

// Shrinks straight RGBA rows, fed top to bottom, into a premultiplied surface of w x h pixels, each
// pixel the average of its box of source pixels: only the result and one band of sums are held.
class RowShrinker {
public:
    RowShrinker(int srcW, int srcH, int w, int h)
        : srcH_(srcH),
          w_(w),
          h_(h),
          sums_(size_t(w) * 4),
          columnOf_(size_t(srcW)),
          columnWidth_(size_t(w)),
          surface_(newSurface(w, h)) {
        for (int x = 0; x < srcW; ++x) {
            columnOf_[size_t(x)] = uint32_t(int64_t(x) * w / srcW);
            ++columnWidth_[columnOf_[size_t(x)]];
        }
        if (surface_) cairo_surface_flush(surface_);
    }
    ~RowShrinker() {
        if (surface_) cairo_surface_destroy(surface_);
    }
    RowShrinker(const RowShrinker&) = delete;
    RowShrinker& operator=(const RowShrinker&) = delete;

    bool ok() const { return surface_ != nullptr; }

    void add(const unsigned char* rgba) {
        if (y_ >= srcH_) return;
        const int band = int(int64_t(y_) * h_ / srcH_);
        if (band != band_) emit();
        band_ = band;
        for (size_t x = 0; x < columnOf_.size(); ++x) {
            const unsigned char* p = rgba + 4 * x;
            const unsigned a = p[3];
            uint64_t* sum = &sums_[size_t(columnOf_[x]) * 4];
            sum[0] += (p[0] * a + 127) / 255;
            sum[1] += (p[1] * a + 127) / 255;
            sum[2] += (p[2] * a + 127) / 255;
            sum[3] += a;
        }
        ++bandRows_;
        ++y_;
    }

    // The surface, owned by the caller from here (nullptr when it could not be made).
    cairo_surface_t* finish() {
        if (!surface_) return nullptr;
        emit();
        cairo_surface_mark_dirty(surface_);
        return std::exchange(surface_, nullptr);
    }

private:
    void emit() {
        if (bandRows_ == 0 || band_ >= h_) return;
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_) +
                                                size_t(band_) * size_t(cairo_image_surface_get_stride(surface_)));
        for (int x = 0; x < w_; ++x) {
            uint64_t* sum = &sums_[size_t(x) * 4];
            const uint64_t n = uint64_t(columnWidth_[size_t(x)]) * uint64_t(bandRows_);
            auto avg = [&](int c) { return uint32_t(n ? (sum[c] + n / 2) / n : 0); };
            row[x] = (avg(3) << 24) | (avg(0) << 16) | (avg(1) << 8) | avg(2);
            sum[0] = sum[1] = sum[2] = sum[3] = 0;
        }
        bandRows_ = 0;
    }

    int srcH_, w_, h_;
    int y_ = 0, band_ = 0, bandRows_ = 0;
    std::vector<uint64_t> sums_;  // premultiplied red, green, blue and alpha per output column
    std::vector<uint32_t> columnOf_;
    std::vector<uint32_t> columnWidth_;
    cairo_surface_t* surface_;
};

void pngReadFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngReadQuiet(png_structp, png_const_charp) {}

struct PngSource {
    const unsigned char* data;
    size_t left;
};

void pngReadBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > src->left) png_error(png, "truncated");
    std::memcpy(out, src->data, length);
    src->data += length;
    src->left -= length;
}

struct SurfaceDrop {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};

// What a row-by-row decode holds, in its caller's frame: a jump back from the decoder leaves the
// jumping function's own locals that changed since undefined.
struct RowBuffers {
    std::vector<unsigned char> row;
    std::unique_ptr<RowShrinker> shrinker;
    std::unique_ptr<cairo_surface_t, SurfaceDrop> whole;  // a picture read at its own size, in place
};

// A PNG read row by row into a surface of w x h pixels, smaller than the picture; nullptr for a
// broken one, and for an interlaced one (its rows come in passes), which sets `interlaced`.
cairo_surface_t* decodePNGShrunkInto(std::string_view bytes, int w, int h, RowBuffers& keep, bool& interlaced) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngReadFail, pngReadQuiet);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    PngSource src{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    auto& row = keep.row;
    auto& shrinker = keep.shrinker;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, &src, pngReadBytes);
    png_read_info(png, info);
    const png_uint_32 sw = png_get_image_width(png, info), sh = png_get_image_height(png, info);
    interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!acceptableSize(sw, sh) || interlaced || uint32_t(w) > sw || uint32_t(h) > sh) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(sw) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    row.resize(size_t(sw) * 4);
    shrinker = std::make_unique<RowShrinker>(int(sw), int(sh), w, h);
    if (!shrinker->ok()) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    for (png_uint_32 y = 0; y < sh; ++y) {
        png_read_row(png, row.data(), nullptr);
        shrinker->add(row.data());
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return shrinker->finish();
}

cairo_surface_t* decodePNGShrunk(std::string_view bytes, int w, int h, bool& interlaced) {
    RowBuffers keep;
    return decodePNGShrunkInto(bytes, w, h, keep, interlaced);
}

cairo_surface_t* decodePNG(std::string_view bytes) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return nullptr;
    if (!acceptableSize(img.width, img.height)) {
        png_image_free(&img);
        return nullptr;
    }
    img.format = PNG_FORMAT_RGBA;
    // The rows go straight into the surface (four bytes a pixel either way), made premultiplied there.
    cairo_surface_t* s = newSurface((int)img.width, (int)img.height);
    if (!s) {
        png_image_free(&img);
        return nullptr;
    }
    cairo_surface_flush(s);
    if (!png_image_finish_read(&img, nullptr, cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s),
                               nullptr)) {
        png_image_free(&img);
        cairo_surface_destroy(s);
        return nullptr;
    }
    premultiplyInPlace(s);
    return s;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool cutShort = false;  // the data ended before the last row
};

void jpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(err->jump, 1);
}

void jpegSilence(j_common_ptr) {}

// The decoder makes up the rows a cut-off file lacks (flat grey) and only warns: such a picture
// is refused, not shown with a grey bottom as if it had loaded.
void jpegNotice(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) err->cutShort = true;
}

// A JPEG decoded to w x h pixels (its whole size when 0 x 0): the decoder shrinks by 1/2, 1/4 or
// 1/8 on its own, never below the size asked for, and the rest is shrunk row by row.
cairo_surface_t* decodeJPEGInto(std::string_view bytes, int w, int h, RowBuffers& keep) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegSilence;
    err.mgr.emit_message = jpegNotice;
    auto& rgba = keep.row;
    auto& shrinker = keep.shrinker;
    auto& whole = keep.whole;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    if (!acceptableSize(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    if (w > 0 && h > 0) {
        unsigned denom = 1;
        while (denom < 8 && cinfo.image_width / (denom * 2) >= unsigned(w) &&
               cinfo.image_height / (denom * 2) >= unsigned(h))
            denom *= 2;
        cinfo.scale_num = 1;
        cinfo.scale_denom = denom;
    }
    jpeg_start_decompress(&cinfo);
    const int ow = (int)cinfo.output_width, oh = (int)cinfo.output_height;
    if (w > 0 && h > 0 && (w < ow || h < oh)) {
        shrinker = std::make_unique<RowShrinker>(ow, oh, std::min(w, ow), std::min(h, oh));
        if (!shrinker->ok()) {
            jpeg_destroy_decompress(&cinfo);
            return nullptr;
        }
        rgba.assign(size_t(ow) * 4, 0);
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(rgba.data());
            jpeg_read_scanlines(&cinfo, &row, 1);
            shrinker->add(rgba.data());
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        if (err.cutShort) return nullptr;
        return shrinker->finish();
    }
    // At its own size the rows go straight into the surface (rows a broken file leaves unread stay
    // zero: transparent), made premultiplied there.
    whole.reset(newSurface(ow, oh));
    if (!whole) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    cairo_surface_flush(whole.get());
    unsigned char* pixels = cairo_image_surface_get_data(whole.get());
    const size_t stride = size_t(cairo_image_surface_get_stride(whole.get()));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + size_t(cinfo.output_scanline) * stride);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    if (err.cutShort) {
        whole.reset();
        return nullptr;
    }
    premultiplyInPlace(whole.get());
    return whole.release();
}

cairo_surface_t* decodeJPEG(std::string_view bytes, int w = 0, int h = 0) {
    RowBuffers keep;
    return decodeJPEGInto(bytes, w, h, keep);
}

// The size a JPEG's header declares ({0, 0} when it cannot be read).
std::pair<int, int> jpegSize(std::string_view bytes) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegSilence;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return {0, 0};
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    std::pair<int, int> size{int(std::min<unsigned>(cinfo.image_width, INT32_MAX)),
                             int(std::min<unsigned>(cinfo.image_height, INT32_MAX))};
    jpeg_destroy_decompress(&cinfo);
    return size;
}

bool isPNG(std::string_view bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}
bool isJPEG(std::string_view bytes) {
    return bytes.size() >= 3 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xD8;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool writeWholeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), (std::streamsize)bytes.size());
    return bool(out);
}
}  // namespace

Image::Image() = default;
Image::~Image() = default;
Image::Image(const Image&) = default;
Image& Image::operator=(const Image&) = default;
Image::Image(Image&&) noexcept = default;
Image& Image::operator=(Image&&) noexcept = default;

int64_t Image::maxPixels() { return fnd::Settings::shared().integer("limits.imageMaxPixels", 4096 * 4096); }

Image Image::blank(int w, int h, double scale) {
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return {};
    Image img;
    img.bits_ = std::make_shared<Bits>(s);
    img.scale_ = scale > 0 ? scale : 1;
    return img;
}

Image Image::filled(Size size, const Color& color, double scale) {
    return draw(size, scale, [&](Context& ctx) { ctx.fillRect({0, 0, size.width, size.height}, color); });
}

Image Image::decode(std::string_view bytes, double scale) { return decode(bytes, scale, 0); }

Image Image::decode(std::string_view bytes, double scale, int maxPixelSide) {
    return decode(bytes, scale, Fit{0, 0, maxPixelSide});
}

std::pair<int, int> Image::declaredPixelSize(std::string_view bytes) {
    if (isPNG(bytes)) {
        // The header chunk comes first: its width and height, big-endian.
        if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return {0, 0};
        auto word = [&](size_t at) {
            uint32_t v = 0;
            for (size_t i = 0; i < 4; ++i) v = (v << 8) | (unsigned char)bytes[at + i];
            return int(std::min<uint32_t>(v, INT32_MAX));
        };
        return {word(16), word(20)};
    }
    if (isJPEG(bytes)) return jpegSize(bytes);
    return {0, 0};
}

std::pair<int, int> Image::fittedPixelSize(int w, int h, const Fit& fit) {
    if (w <= 0 || h <= 0) return {0, 0};
    double factor = 1;
    bool covering = false;
    if (fit.boxWidth > 0 && fit.boxHeight > 0) {
        const double cover = std::max(double(fit.boxWidth) / w, double(fit.boxHeight) / h);
        if (cover < factor) factor = cover, covering = true;
    }
    if (fit.maxPixelSide > 0 && std::max(w, h) > fit.maxPixelSide) {
        const double cap = double(fit.maxPixelSide) / std::max(w, h);
        if (cap <= factor) factor = cap, covering = false;
    }
    if (factor >= 1) return {w, h};
    // Covering a box rounds up, so the box is never short of a pixel; the cap rounds as it always did.
    auto side = [&](int n) {
        const double v = n * factor;
        return std::clamp(int(covering ? std::ceil(v - 1e-9) : std::lround(v)), 1, n);
    };
    return {side(w), side(h)};
}

Image Image::decode(std::string_view bytes, double scale, const Fit& fit) {
    cairo_surface_t* s = nullptr;
    // The picture's own width in pixels, to keep its size in points when fewer pixels are kept.
    const auto [sourceWidth, sourceHeight] = declaredPixelSize(bytes);
    try {
        const auto [w, h] = fittedPixelSize(sourceWidth, sourceHeight, fit);
        const bool smaller = w > 0 && h > 0 && (w < sourceWidth || h < sourceHeight);
        if (isPNG(bytes)) {
            // An interlaced picture is read whole, then shrunk.
            bool interlaced = !smaller;
            if (smaller) s = decodePNGShrunk(bytes, w, h, interlaced);
            if (!s && interlaced) s = decodePNG(bytes);
        } else if (isJPEG(bytes)) {
            s = smaller ? decodeJPEG(bytes, w, h) : decodeJPEG(bytes);
        }
        if (s && smaller) s = shrinkTo(s, w, h);
    } catch (const std::exception&) {
        return {};  // out of memory for this picture: it is refused like a broken one
    }
    if (!s) return {};
    Image img;
    img.bits_ = std::make_shared<Bits>(s);
    img.scale_ = scale > 0 ? scale : 1;
    const int kept = cairo_image_surface_get_width(s);
    if (sourceWidth > 0 && kept < sourceWidth) img.scale_ *= double(kept) / sourceWidth;
    return img;
}

Image Image::fromFile(const std::filesystem::path& path, double scale) {
    auto bytes = readWholeFile(path);
    if (!bytes) return {};
    if (scale <= 0) {
        std::string stem = path.stem().string();
        scale = stem.ends_with("@3x") ? 3 : stem.ends_with("@2x") ? 2 : 1;
    }
    return decode(*bytes, scale);
}

Image Image::draw(Size size, double scale, const std::function<void(Context&)>& fn) {
    Context ctx(size, scale);
    const uint64_t textBefore = detail::textDrawsOnThisThread();
    if (fn) fn(ctx);
    Image out = ctx.takeImage();
    // A picture the size of a screen with text on it (a guide page, a launch picture, a screen
    // drawn for a transition) is what a start draws first: the fonts are opened for it, and their
    // tables and its glyphs' outlines leave megabytes of the font files mapped though its text is
    // now pixels and cairo keeps the glyphs. They go now, before the rest of the start adds to them.
    constexpr int64_t kLargePicture = 256 * 1024;
    if (detail::textDrawsOnThisThread() != textBefore &&
        int64_t(out.pixelWidth()) * out.pixelHeight() * 4 >= kLargePicture)
        releaseFontPages();
    return out;
}

cairo_surface_t* Image::scaledSurface(int width, int height) const {
    if (!bits_ || width <= 0 || height <= 0) return nullptr;
    std::lock_guard lock(bits_->scaledMu);
    auto& list = bits_->scaled;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].width == width && list[i].height == height) {
            // Most recently used first.
            std::rotate(list.begin(), list.begin() + long(i), list.begin() + long(i) + 1);
            return cairo_surface_reference(list.front().surface);
        }
    }
    cairo_surface_t* out = newSurface(width, height);
    cairo_t* cr = cairo_create(out);
    cairo_scale(cr, double(width) / pixelWidth(), double(height) / pixelHeight());
    // A picture kept packed is unpacked for the shrink alone.
    Image whole = bits_->packedOnly() ? bits_->packed->unpack() : *this;
    cairo_set_source_surface(cr, whole.surface(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    constexpr size_t kKeep = 4;
    if (list.size() == kKeep) {
        cairo_surface_destroy(list.back().surface);
        list.pop_back();
    }
    list.insert(list.begin(), {width, height, out});
    return cairo_surface_reference(out);
}

Image Image::shrunkFor(Size points, double deviceScale) const {
    if (!bits_ || stretchable_ || template_ || deviceScale <= 0) return *this;
    // The rule the drawing follows, so the copy is the very pixels that drawing would have made.
    const auto [pw, ph] =
        shrunkPixelSize(points.width * deviceScale, points.height * deviceScale, pixelWidth(), pixelHeight());
    if (pw == 0) return *this;
    cairo_surface_t* s = scaledSurface(pw, ph);
    if (!s) return *this;
    Image out;
    out.bits_ = std::make_shared<Bits>(s);
    out.scale_ = deviceScale;
    return out;
}

Image Image::fromRGBA(const unsigned char* rgba, int w, int h, double scale) {
    cairo_surface_t* s = surfaceFromRGBA(rgba, w, h, size_t(w) * 4);
    if (!s) return {};
    Image img;
    img.bits_ = std::make_shared<Bits>(s);
    img.scale_ = scale > 0 ? scale : 1;
    return img;
}

int Image::pixelWidth() const { return bits_ ? bits_->width : 0; }
int Image::pixelHeight() const { return bits_ ? bits_->height : 0; }
Size Image::size() const { return {pixelWidth() / scale_, pixelHeight() / scale_}; }
cairo_surface_t* Image::surface() const { return bits_ ? bits_->pixels() : nullptr; }

cairo_surface_t* Image::Bits::pixels() {
    if (cairo_surface_t* s = surface_.load(std::memory_order_acquire)) return s;
    std::lock_guard lock(unpackMu_);
    if (cairo_surface_t* s = surface_.load(std::memory_order_relaxed)) return s;
    // Asked for whole (a copy made from it, its bytes encoded): unpacked once and kept.
    Image whole = packed->unpack();
    cairo_surface_t* s = whole.isNull() ? newSurface(width, height) : cairo_surface_reference(whole.surface());
    surface_.store(s, std::memory_order_release);
    return s;
}

bool Image::isPacked() const { return bits_ && bits_->packedOnly(); }

void Image::unpackRows(int first, int count, unsigned char* data, int stride) const {
    if (!bits_) return;
    if (bits_->packedOnly()) {
        bits_->packed->unpackRows(first, count, data, stride);
        return;
    }
    cairo_surface_t* s = bits_->pixels();
    cairo_surface_flush(s);
    const unsigned char* from = cairo_image_surface_get_data(s);
    const int fromStride = cairo_image_surface_get_stride(s);
    for (int y = std::max(first, 0); y < std::min(first + count, pixelHeight()); ++y)
        std::memcpy(data + size_t(y - first) * size_t(stride), from + size_t(y) * size_t(fromStride),
                    size_t(pixelWidth()) * 4);
}

Image Image::keptPacked(double maxShare) const {
    if (!bits_ || bits_->packed || stretchable_ || template_) return *this;
    auto packed = std::make_unique<const PackedImage>(*this);
    const double bytes = double(pixelWidth()) * pixelHeight() * 4;
    if (packed->isNull() || double(packed->packedBytes()) > maxShare * bytes) return *this;
    Image out = *this;
    out.bits_ = std::make_shared<Bits>(std::move(packed));
    return out;
}

std::uint64_t Image::pixelsSerial() const { return bits_ ? bits_->serial : 0; }

Color Image::pixel(int x, int y) const {
    if (!bits_ || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    uint32_t p = 0;
    if (bits_->packedOnly()) {
        // One row read, the picture left packed.
        std::vector<uint32_t> row(static_cast<size_t>(pixelWidth()));
        bits_->packed->unpackRows(y, 1, reinterpret_cast<unsigned char*>(row.data()), pixelWidth() * 4);
        p = row[static_cast<size_t>(x)];
    } else {
        cairo_surface_t* s = bits_->pixels();
        cairo_surface_flush(s);
        p = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                              y * cairo_image_surface_get_stride(s))[x];
    }
    double a = (p >> 24) / 255.0;
    if (a == 0) return Color::clear();
    return {((p >> 16) & 255) / 255.0 / a, ((p >> 8) & 255) / 255.0 / a, (p & 255) / 255.0 / a, a};
}

std::string Image::rgba() const { return bits_ ? surfaceToRGBA(bits_->pixels()) : std::string(); }

Image Image::stretchable(double left, double top) const {
    Size s = size();
    EdgeInsets caps;
    if (left > 0) {
        caps.left = left;
        caps.right = std::max(0.0, s.width - left - 1);
    }
    if (top > 0) {
        caps.top = top;
        caps.bottom = std::max(0.0, s.height - top - 1);
    }
    return resizable(caps);
}

Image Image::resizable(const EdgeInsets& caps) const {
    Image img = *this;
    img.stretchable_ = true;
    img.caps_ = caps;
    return img;
}

Image Image::tinted(const Color& color) const {
    if (!bits_) return {};
    Image out = blank(pixelWidth(), pixelHeight(), scale_);
    if (!out) return {};
    cairo_t* cr = cairo_create(out.bits_->pixels());
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_mask_surface(cr, bits_->pixels(), 0, 0);
    cairo_destroy(cr);
    out.stretchable_ = stretchable_;
    out.caps_ = caps_;
    return out;
}

Image Image::asTemplate() const {
    Image img = *this;
    img.template_ = true;
    return img;
}

Image Image::scaledTo(Size target, double scale) const {
    if (!bits_) return {};
    if (scale <= 0) scale = scale_;
    Image plain = *this;
    plain.stretchable_ = false;
    plain.template_ = false;
    Image out = draw(target, scale, [&](Context& ctx) {
        ctx.drawImage(plain, Rect{0, 0, target.width, target.height});
    });
    out.template_ = template_;
    return out;
}

Image Image::cropped(const Rect& r) const {
    if (!bits_) return {};
    Rect px = r.scaled(scale_).integral().intersection({0, 0, (double)pixelWidth(), (double)pixelHeight()});
    if (px.isEmpty()) return {};
    Image out = blank((int)px.width(), (int)px.height(), scale_);
    if (!out) return {};
    cairo_t* cr = cairo_create(out.bits_->pixels());
    cairo_set_source_surface(cr, bits_->pixels(), -px.x(), -px.y());
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return out;
}

Image Image::withScale(double scale) const {
    Image img = *this;
    img.scale_ = scale > 0 ? scale : 1;
    return img;
}

namespace {
// One box pass of radius r over premultiplied ARGB32 rows or columns.
void boxPassARGB(uint32_t* data, int w, int h, int strideWords, int r, bool horizontal, std::vector<uint32_t>& tmp) {
    int lines = horizontal ? h : w, len = horizontal ? w : h;
    int step = horizontal ? 1 : strideWords, lineStep = horizontal ? strideWords : 1;
    tmp.resize(len);
    int win = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
        uint32_t* p = data + l * lineStep;
        int sum[4] = {0, 0, 0, 0};
        auto addPixel = [&](uint32_t v, int sign) {
            for (int c = 0; c < 4; ++c) sum[c] += sign * int((v >> (8 * c)) & 255);
        };
        // Edges repeat outwards, so borders keep their colour.
        auto at = [&](int i) { return p[std::clamp(i, 0, len - 1) * step]; };
        for (int i = -r; i <= r; ++i) addPixel(at(i), 1);
        for (int i = 0; i < len; ++i) {
            uint32_t out = 0;
            for (int c = 0; c < 4; ++c) out |= uint32_t((sum[c] + win / 2) / win) << (8 * c);
            tmp[i] = out;
            addPixel(at(i - r), -1);
            addPixel(at(i + r + 1), 1);
        }
        for (int i = 0; i < len; ++i) p[i * step] = tmp[i];
    }
}
}  // namespace

Image Image::blurred(double radius) const {
    if (!bits_) return {};
    Image out = cropped({0, 0, size().width, size().height});
    if (!out) return {};
    double sigma = radius * scale_ / 2;
    if (sigma < 0.5) return out;
    int r = std::max(1, (int)std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    cairo_surface_t* s = out.bits_->pixels();
    cairo_surface_flush(s);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    int strideWords = cairo_image_surface_get_stride(s) / 4;
    std::vector<uint32_t> tmp;
    for (int pass = 0; pass < 3; ++pass) {
        boxPassARGB(data, out.pixelWidth(), out.pixelHeight(), strideWords, r, true, tmp);
        boxPassARGB(data, out.pixelWidth(), out.pixelHeight(), strideWords, r, false, tmp);
    }
    cairo_surface_mark_dirty(s);
    return out;
}

namespace {
void pngAppend(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void pngToFile(png_structp png, png_bytep data, png_size_t length) {
    if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length) png_error(png, "write");
}
void pngFlush(png_structp) {}
void pngWarning(png_structp, png_const_charp) {}
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// The surface as PNG, a row at a time, handed to `write` (libpng's write callback) with `io`.
bool encodePNGTo(cairo_surface_t* s, png_rw_ptr write, void* io) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> row(size_t(w) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, io, write, pngFlush);
    // Screenshots are written often: fast compression and no filter (a screen's flat runs and text
    // compress as small without one, and a fifth faster than with the cheapest).
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        // Premultiplied native ARGB to straight RGBA, a row at a time.
        auto* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        unsigned char* d = row.data();
        for (int x = 0; x < w; ++x, d += 4) {
            uint32_t p = src[x];
            unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a != 0 && a != 255) {
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            d[0] = (unsigned char)r;
            d[1] = (unsigned char)g;
            d[2] = (unsigned char)b;
            d[3] = (unsigned char)a;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

std::optional<std::string> Image::encodePNG() const {
    if (!bits_) return std::nullopt;
    std::string out;
    out.reserve(size_t(pixelWidth()) * pixelHeight() / 4 + 1024);
    if (!encodePNGTo(bits_->pixels(), pngAppend, &out)) return std::nullopt;
    return out;
}

bool Image::writePNG(const std::filesystem::path& path) const {
    if (!bits_) return false;
    // Straight to the file: a screenshot is not held a second time as its PNG bytes.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = encodePNGTo(bits_->pixels(), pngToFile, file);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(path, ec);  // no half-written picture left behind
    }
    return ok;
}

std::optional<std::string> Image::encodeJPEG(double quality) const {
    if (!bits_) return std::nullopt;
    std::string rgba = surfaceToRGBA(bits_->pixels());
    int w = pixelWidth(), h = pixelHeight();
    // JPEG has no alpha: composite over white like a saved photo.
    std::string rgb(size_t(w) * h * 3, '\0');
    for (size_t i = 0, n = size_t(w) * h; i < n; ++i) {
        unsigned a = (unsigned char)rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c) {
            unsigned v = (unsigned char)rgba[i * 4 + c];
            rgb[i * 3 + c] = (char)((v * a + 255 * (255 - a) + 127) / 255);
        }
    }
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.output_message = jpegSilence;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(mem);
        return std::nullopt;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = (JDIMENSION)w;
    cinfo.image_height = (JDIMENSION)h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp((int)std::lround(quality * 100), 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(&rgb[size_t(cinfo.next_scanline) * w * 3]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::string out(reinterpret_cast<char*>(mem), memSize);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return out;
}

bool Image::writeJPEG(const std::filesystem::path& path, double quality) const {
    auto bytes = encodeJPEG(quality);
    return bytes && writeWholeFile(path, *bytes);
}

}  // namespace gfx
