// The floor a returning member's start is measured against: a bare process that reads the home
// cache file with simdjson, decodes the pictures the top of the mall home shows from the picture
// cache (libjpeg, or Cairo for PNG), draws the visible views directly with Cairo and Pango into a
// 640x1136 frame (the bar with its icons, the banner's first picture, the text ad, the
// preferential row's three tiles, the fashion row's three pictures and names, the tops of the next
// three pictures, the tab bar) and writes it to PNG. Nothing of the app is linked.
// Usage: floor_home CACHE_FILE PICTURE_FOLDER ICON_FOLDER OUT.png
// jpeglib.h needs FILE declared first.
#include <cstdio>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>
#include <simdjson.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// A file that can't be opened gives an empty string rather than an error; picture() turns that
// into a null surface.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// mgr must stay the first member: libjpeg passes back only the jpeg_error_mgr pointer, and the
// handler casts it to JpegError to reach jump.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Decompresses straight into the memory of a new Cairo surface, which the caller must destroy. A
// fatal libjpeg error gives null instead.
cairo_surface_t* decodeJpeg(const std::string& bytes) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    // libjpeg's default error_exit ends the process, and a replacement must not return to the
    // library, so this one jumps out to the setjmp below.
    err.mgr.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1); };
    cairo_surface_t* surface = nullptr;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        if (surface) cairo_surface_destroy(surface);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // jpeg_read_header fills in default output settings, so the colour space is chosen after it
    // and before decompression starts. B, G, R, unused is the byte order of an RGB24 pixel on a
    // little-endian machine, so the rows need no conversion.
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(info.output_width), int(info.output_height));
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    while (info.output_scanline < info.output_height) {
        // Rows are placed by Cairo's stride, not by width times four. jpeg_read_scanlines advances
        // output_scanline, which is what ends the loop.
        JSAMPROW row = data + size_t(info.output_scanline) * size_t(stride);
        jpeg_read_scanlines(&info, &row, 1);
    }
    // The pixels were written without Cairo's drawing calls, so Cairo has to be told that they
    // changed.
    cairo_surface_mark_dirty(surface);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return surface;
}

// A read position over borrowed bytes: the string must outlive the reader. Both are needed only
// during the PNG call, so the reader can live on the stack.
struct PngReader {
    const std::string* bytes;
    size_t at = 0;
};

// Chooses the decoder by the first four bytes, not by a file name; whatever isn't PNG goes to
// libjpeg. The two fail differently: a bad JPEG gives null, a bad PNG gives a surface with an
// error status.
cairo_surface_t* decode(const std::string& bytes) {
    if (bytes.size() > 8 && std::memcmp(bytes.data(), "\x89PNG", 4) == 0) {
        PngReader r{&bytes};
        return cairo_image_surface_create_from_png_stream(
            [](void* closure, unsigned char* out, unsigned int n) {
                auto* r = static_cast<PngReader*>(closure);
                // A read is all or nothing: with 100 bytes, at 96 and n 8, 104 exceeds 100 and
                // Cairo gets an error instead of a partial copy.
                if (r->at + n > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
                std::memcpy(out, r->bytes->data() + r->at, n);
                r->at += n;
                return CAIRO_STATUS_SUCCESS;
            },
            &r);
    }
    return decodeJpeg(bytes);
}

// Price and points stay text because they are only joined into a label. A field that is absent or
// isn't a JSON string stays empty.
struct Item {
    std::string name, picture, price, points;
};
struct Board {
    std::string title;
    std::vector<Item> items;
};

// Stretches the whole picture to w by h without keeping its proportions: 200 pixels in a 100-wide
// box give a scale of 0.5. Save and restore keep the clip and the transform from reaching later
// drawing.
void drawPicture(cairo_t* cr, cairo_surface_t* s, double x, double y, double w, double h) {
    // Covers both kinds of decoding failure, null and error status; the background then shows in
    // the picture's place.
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / cairo_image_surface_get_width(s), h / cairo_image_surface_get_height(s));
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void fill(cairo_t* cr, double x, double y, double w, double h, double r, double g, double b) {
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    // Exit codes: 2 for missing arguments, 1 for a cache file that doesn't parse or a PNG that
    // can't be written, 0 for success.
    if (argc < 5) return 2;
    const std::string pictures = argv[2], icons = argv[3];

    // The cache file: [{"board": {...}}, ...].
    std::map<std::string, Board> boards;
    // Elements and string views point into the parser's memory, so it must outlive the loop; the
    // boards keep copies.
    simdjson::dom::parser parser;
    simdjson::dom::element archive;
    if (parser.load(argv[1]).get(archive)) return 1;
    for (simdjson::dom::element entry : archive.get_array()) {
        simdjson::dom::object board;
        if (entry["board"].get(board)) continue;
        std::string_view code, text;
        if (board["boardCode"].get(code)) continue;
        Board b;
        if (!board["title"].get(text)) b.title = text;
        simdjson::dom::array list;
        if (!board["programPOList"].get(list))
            for (simdjson::dom::element it : list) {
                Item item;
                if (!it["name"].get(text)) item.name = text;
                if (!it["pictureUrl"].get(text)) item.picture = text;
                if (!it["price"].get(text)) item.price = text;
                if (!it["points"].get(text)) item.points = text;
                b.items.push_back(std::move(item));
                // No call of first() below asks for more than three items, so the rest of the list
                // is left unread.
                if (b.items.size() == 3) break;
            }
        // If two entries share a code, the later one replaces the earlier.
        boards[std::string(code)] = std::move(b);
    }
    // Copies at most n items, fewer if the board is shorter. An absent code makes boards[code]
    // insert an empty board, so the result is empty and its section draws no items.
    auto first = [&](const char* code, size_t n) {
        std::vector<Item> out;
        for (size_t i = 0; i < n && i < boards[code].items.size(); ++i) out.push_back(boards[code].items[i]);
        return out;
    };
    auto banner = first("01", 1), ads = first("10", 1), preferential = first("03", 3), fashionScroll = first("11", 3),
         fashion = first("12", 3);

    // The pictures in view, from the picture cache (files named by the MD5 of their address).
    auto picture = [&](const Item& item) -> cairo_surface_t* {
        gchar* md5 = g_compute_checksum_for_string(G_CHECKSUM_MD5, item.picture.c_str(), -1);
        std::string bytes = readFile(pictures + "/" + md5);
        g_free(md5);
        return bytes.empty() ? nullptr : decode(bytes);
    };
    // Unlike picture(), this doesn't return null: a missing icon gives a surface with an error
    // status, which drawPicture skips.
    auto icon = [&](const char* name) {
        return cairo_image_surface_create_from_png((icons + "/" + name + "@2x.png").c_str());
    };

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 640, 1136);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, 2, 2);
    fill(cr, 0, 0, 320, 568, 0.976, 0.976, 0.976);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("Noto Sans CJK SC 14px");
    pango_layout_set_font_description(layout, font);
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    auto text = [&](const std::string& s, double x, double y, double w, double grey) {
        // The one layout is reused, so width and text are set on every call. Pango counts in
        // 1/1024 units: 96 becomes 98304. Longer text ends in an ellipsis.
        pango_layout_set_width(layout, int(w * PANGO_SCALE));
        pango_layout_set_text(layout, s.c_str(), -1);
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    };
    // Owns the surfaces passed to draw(), nulls included, until the loop near the end releases
    // them.
    std::vector<cairo_surface_t*> made;
    auto draw = [&](cairo_surface_t* s, double x, double y, double w, double h) {
        made.push_back(s);
        drawPicture(cr, s, x, y, w, h);
    };

    if (!banner.empty()) draw(picture(banner[0]), 0, 0, 320, 193);
    fill(cr, 0, 193.2, 320, 32, 1, 1, 1);
    draw(icon("icon_home_ads"), 20, 201, 16, 16);
    if (!ads.empty()) text(ads[0].name, 40, 200, 270, 0.33);
    fill(cr, 0, 233.2, 320, 25.6, 1, 1, 1);
    draw(icon("icon_home_sale"), 10, 238, 16, 16);
    text(boards["03"].title, 34, 236, 280, 0.2);
    fill(cr, 0, 258.8, 320, 140.8, 1, 1, 1);
    for (size_t i = 0; i < preferential.size(); ++i) {
        // Three 96-wide tiles start at 5, 111.7 and 218.4, so the last ends at 314.4, inside the
        // 320-wide frame.
        const double x = 5 + double(i) * 106.7;
        draw(picture(preferential[i]), x, 266.8, 96, 96);
        text(preferential[i].name, x, 364.8, 96, 0.2);
        text("¥" + preferential[i].price + "+" + preferential[i].points + "现金券", x, 382.8, 96, 0.53);
    }
    fill(cr, 0, 407.6, 320, 25.6, 1, 1, 1);
    draw(icon("icon_home_fashion"), 10, 412.6, 16, 16);
    text(boards["11"].title, 34, 410.6, 280, 0.2);
    fill(cr, 0, 433.2, 320, 92.8, 1, 1, 1);
    for (size_t i = 0; i < fashionScroll.size(); ++i) {
        // Pictures start at 30, 153 and 276; the third would end at 353, so the frame's edge cuts
        // it. Names at y 500 lie over the pictures, which reach 518.
        const double x = 30 + double(i) * 123;
        draw(picture(fashionScroll[i]), x, 441, 77, 77);
        text(fashionScroll[i].name, x - 18, 500, 113, 0);
    }
    fill(cr, 0, 526, 320, 42, 1, 1, 1);
    for (size_t i = 0; i < fashion.size(); ++i) draw(picture(fashion[i]), double(i) * 106.7 + 4, 530, 100, 100);
    // The bar over the banner.
    cairo_pattern_t* red = cairo_pattern_create_linear(0, 0, 0, 64);
    // The gradient's axis runs from y 0 to 64, the same span as the bar. The bar is painted after
    // the banner so that it covers the banner's top.
    cairo_pattern_add_color_stop_rgb(red, 0, 0.59, 0.12, 0.12);
    cairo_pattern_add_color_stop_rgb(red, 1, 0.75, 0.04, 0.04);
    cairo_set_source(cr, red);
    cairo_rectangle(cr, 0, 0, 320, 64);
    cairo_fill(cr);
    cairo_pattern_destroy(red);
    draw(icon("icon_homecate"), 12, 24, 16, 16);
    draw(icon("icon_more"), 282, 24, 16, 16);
    fill(cr, 57, 27, 206, 30, 0.95, 0.95, 0.95);
    draw(icon("i_search"), 64, 34, 16, 16);
    text("搜索全部商品", 87, 32, 170, 0.7);
    // The tab bar.
    fill(cr, 0, 519, 320, 49, 0.97, 0.97, 0.97);
    const char* tabs[] = {"首页", "分类", "购物车", "我的"};
    for (int i = 0; i < 4; ++i) text(tabs[i], 20 + i * 80.0, 545, 60, 0.4);

    for (auto* s : made)
        if (s) cairo_surface_destroy(s);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    int status = cairo_surface_write_to_png(surface, argv[4]) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    cairo_surface_destroy(surface);
    return status;
}
