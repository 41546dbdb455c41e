/*
 * Checks the mall's pictures from three sides: the addresses the catalogue holds, the bytes the
 * server sends for them, and the drawing code called directly. Addresses are gathered from the
 * catalogue's JSON, turned into picture names and looked up for their specification, whose size is
 * then compared with what is served or decoded. Two small decoders, one for JPEG and one for PNG,
 * read the bytes with libjpeg and cairo, so a picture counts as good when an independent reader
 * accepts it. The product video is cut into its parts and goes through the same JPEG decoder.
 */
#include "SandboxTestSupport.h"
#include "sandbox/lib/mall/Catalogue.h"

#include <cairo.h>

#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <csetjmp>
#include <set>
#include <tuple>

namespace sandboxtest {

namespace {

// The defaults stand for a failed decoding, so a caller that checks only the size still sees 0 by
// 0 and fails.
struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
};

// mgr has to stay the first member: libjpeg is given its address, and failJpeg casts that pointer
// back to the whole struct to reach jump.
struct JpegFailure {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg expects error_exit never to return, and its default handler ends the process. Jumping
// back into decodeJpeg turns a corrupt picture into a failed check instead of the end of the test
// run.
void failJpeg(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

// Decodes every scan line, so a truncated or corrupt file fails.
Decoded decodeJpeg(const std::string& bytes) {
    Decoded d;
    jpeg_decompress_struct info{};
    JpegFailure err{};
    info.err = jpeg_std_error(&err.mgr);
    // Set after jpeg_std_error, which fills in the default handlers and would overwrite these two.
    // Silencing the messages does not stop libjpeg from counting its warnings.
    err.mgr.error_exit = failJpeg;
    err.mgr.output_message = [](j_common_ptr) {};
    // Declared ahead of setjmp so that a jump back does not skip over its construction or
    // destruction; the buffer is freed on both ways out.
    std::vector<unsigned char> row;
    // setjmp gives 0 on the first pass and 1 when failJpeg jumps here. The failure path returns a
    // new Decoded rather than d, whose value after the jump could not be relied on if it had been
    // changed since.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return Decoded{};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    // One row of samples: a picture 160 wide with 3 components needs 480 bytes. Each scan line
    // overwrites the last, as only the success of the decoding matters.
    row.resize(static_cast<std::size_t>(info.output_width) * info.output_components);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
    }
    // libjpeg treats a file that ends early as a warning and fills in the rest, so without the
    // warning count a truncated picture would pass. The sizes are copied while info still holds
    // them.
    d = {err.mgr.num_warnings == 0, static_cast<int>(info.output_width), static_cast<int>(info.output_height)};
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return d;
}

// cairo pulls the PNG through a callback, with reader keeping the position between calls.
Decoded decodePng(const std::string& bytes) {
    struct Reader {
        const std::string& bytes;
        std::size_t at = 0;
    } reader{bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // The position never passes the end, so the subtraction cannot wrap; a request for
            // more than is left ends the decoding as a read error.
            if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
            std::copy_n(r->bytes.data() + r->at, length, data);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    Decoded d;
    // On failure cairo returns a surface in an error state rather than null, so the status decides
    // and the surface is destroyed either way.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS)
        d = {true, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)};
    cairo_surface_destroy(s);
    return d;
}

// Every string in `value` that is a picture address, and every picture record's sized forms.
void collectAddresses(const Json& value, const std::string& prefix, std::set<std::string>& out) {
    if (value.is_string()) {
        const auto& text = value.get<std::string>();
        // Names are kept without the prefix, in the form pictureSpec takes; the set drops repeats.
        if (text.rfind(prefix, 0) == 0) out.insert(text.substr(prefix.size()));
    } else if (value.is_object() && value.contains("imageUrl") && value.contains("imageFileType")) {
        // A picture record stores its address without an ending, so it is handled before the
        // general descent, which would collect that unfinished address. With an imageUrl ending in
        // p/100001-1 and the type .jpg, the names are p/100001-1.jpg, p/100001-1_800X800.jpg and
        // so on.
        const std::string base = value["imageUrl"].get<std::string>();
        EXPECT_EQ(base.rfind(prefix, 0), 0u) << base;
        const std::string name = base.substr(prefix.size());
        out.insert(name + value["imageFileType"].get<std::string>());
        for (const char* size : {"800X800.jpg", "300X300.jpg", "160X160.jpg"}) out.insert(name + "_" + size);
    } else if (value.is_structured()) {
        for (const auto& item : value) collectAddresses(item, prefix, out);
    }
}

}  // namespace

class MallPicturesTest : public SandboxTest {};

TEST_F(MallPicturesTest, EveryAddressInTheCatalogueIsAPictureOfItsSize) {
    const auto& c = server->catalogue();
    const std::string base = server->baseUrl();
    std::set<std::string> names;
    const Json goods = c.goodsJson();
    // The stored addresses are resolved against the server's base first, since the collector
    // recognises only those that start with it.
    for (const Json* file : {&goods, &c.storesJson(), &c.brandsJson(), &c.categoriesJson(), &c.home()})
        collectAddresses(sandbox::Catalogue::resolve(*file, base), base + "/img/", names);
    std::set<std::string> kinds, pictures;
    for (const auto& name : names) {
        auto spec = c.pictureSpec(name);
        ASSERT_TRUE(spec) << name;
        kinds.insert(spec->kind);
        // The size is left out here, so all forms of one picture fall together and it is drawn
        // once below.
        pictures.insert(spec->kind + "/" + spec->id);
        if (name.ends_with("_800X800.jpg")) {
            EXPECT_EQ(spec->width, 800) << name;
        }
        if (name.ends_with("_160X160.jpg")) {
            EXPECT_EQ(spec->height, 160) << name;
        }
    }
    // Compared as whole sets: a kind that is missing fails, and so does a new one not listed here.
    EXPECT_EQ(kinds,
              (std::set<std::string>{"p", "v", "s", "sb", "b", "ad", "c", "ci", "cb", "h", "sv", "q", "tl", "tw"}));
    // The home's preferential goods: a large banner about square, two wide ones beside it.
    for (const auto& [name, w, h] : {std::tuple{"tl/100002.jpg", 560, 528}, std::tuple{"tw/100059.jpg", 640, 253}}) {
        auto spec = c.pictureSpec(name);
        ASSERT_TRUE(spec) << name;
        EXPECT_EQ(spec->width, w) << name;
        EXPECT_EQ(spec->height, h) << name;
        EXPECT_TRUE(names.count(name)) << name << " is not in the catalogue";
    }
    // Each picture drawn once, at the smallest size: every record holds what its drawing needs.
    for (const auto& picture : pictures) {
        auto file = c.picture(picture + "_160X160.jpg");
        ASSERT_TRUE(file) << picture;
        Decoded d = decodeJpeg(file->bytes);
        EXPECT_TRUE(d.ok && d.width == 160 && d.height == 160) << picture;
    }
}

TEST_F(MallPicturesTest, ServesEachKindInItsSizesAsJpegAndPng) {
    // Every size and format of a product picture; the other kinds at their own size and one sized form.
    std::vector<std::pair<std::string, std::string>> paths;
    // Four sizes in two formats give 8 paths, and the ten samples below add three each, 38 in all.
    for (const char* size : {"", "_800X800", "_300X300", "_160X160"})
        for (const char* ext : {".jpg", ".png"}) paths.emplace_back("p/100001-1", std::string(size) + ext);
    for (const char* sample :
         {"v/100001", "s/2002", "sb/2001", "b/3001", "ad/3001", "c/110101", "cb/11", "h/h01", "sv/guarantee", "q/1"}) {
        paths.emplace_back(sample, ".jpg");
        paths.emplace_back(sample, ".png");
        paths.emplace_back(sample, "_160X160.png");
    }
    for (const auto& [picture, form] : paths) {
        const std::string path = "/img/" + picture + form;
        SCOPED_TRACE(path);
        auto spec = server->catalogue().pictureSpec(picture + ".jpg");
        ASSERT_TRUE(spec);
        // For "_160X160.png" stoi reads 160 and stops at the X; for ".jpg" side is 0, which means
        // the picture's own size from its specification.
        const int side = form[0] == '_' ? std::stoi(form.substr(1)) : 0;
        auto res = client->Get(path);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        const bool png = form.ends_with(".png");
        EXPECT_EQ(res->get_header_value("Content-Type"), png ? "image/png" : "image/jpeg");
        Decoded d = png ? decodePng(res->body) : decodeJpeg(res->body);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.width, side ? side : spec->width);
        EXPECT_EQ(d.height, side ? side : spec->height);
    }
}

TEST_F(MallPicturesTest, PicturesAreDrawnTheSameEveryTimeAndUnknownNamesAreNotFound) {
    const std::string name = "p/100024-2_300X300.jpg";
    auto first = client->Get("/img/" + name);
    auto again = client->Get("/img/" + name);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->body, again->body);
    // A catalogue of its own draws the same bytes.
    sandbox::Catalogue fresh(sandbox::defaultDataDir(testsupport::sourceDir()) / "mall");
    // This catalogue was not used by the server, so equal bytes show that the drawing itself
    // repeats, not merely that one server returned what it had. The next line guards against a
    // drawing that ignores the name.
    EXPECT_EQ(fresh.picture(name)->bytes, first->body);
    EXPECT_NE(fresh.picture("p/100024-1_300X300.jpg")->bytes, first->body);

    // Covers unknown goods, a size not offered, another ending, an unknown kind, a doubled size,
    // an empty name, paths with dots, and clips that are not served.
    for (const char* path : {"/img/p/999999-1.jpg", "/img/p/100001-1_500X500.jpg", "/img/p/100001-1.gif",
                             "/img/x/1.jpg", "/img/p/100001-1_800X800_800X800.jpg", "/img/p/", "/img/../ping",
                             "/img/h/../../ping", "/media/v/100002.mjpeg", "/media/v/100001.mp4"}) {
        auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
    }
}

// The routes that draw on every request keep what they drew: a job that differs in any one field is
// another picture, never the kept one of its neighbour.
TEST(KeptPictures, AreTheDrawnBytesAndEveryFieldTellsTwoApart) {
    sandbox::PictureJob base;
    base.kind = "p";
    base.width = base.height = 48;
    base.title = "花";
    base.subtitle = "一束";
    base.shape = "phone";
    base.color = 0xE8C07D;
    base.lines = {"甲"};
    base.seed = 7;
    // The first call has to equal a direct drawing, and the repeat below has to equal the first.
    const std::string kept = sandbox::keptPicture(base);
    EXPECT_EQ(kept, sandbox::drawPicture(base));
    EXPECT_EQ(sandbox::keptPicture(base), kept);
    std::vector<std::pair<const char*, sandbox::PictureJob>> others;
    // Each variation starts from a new copy of base, so the jobs differ from it only in what the
    // change sets.
    auto vary = [&](const char* field, auto change) {
        sandbox::PictureJob job = base;
        change(job);
        others.emplace_back(field, job);
    };
    vary("kind", [](auto& j) { j.kind = "s"; });
    vary("width", [](auto& j) { j.width = 64; });
    vary("height", [](auto& j) { j.height = 64; });
    vary("format", [](auto& j) { j.format = sandbox::PictureFormat::Png; });
    vary("title", [](auto& j) { j.title = "草"; });
    vary("subtitle", [](auto& j) { j.subtitle = "两束"; });
    // Joined together, both pairs read 花一束, so a key that ran the two texts together without a
    // boundary would return the wrong picture.
    vary("title into subtitle", [](auto& j) {
        j.title = "花一";
        j.subtitle = "束";
    });
    vary("shape", [](auto& j) { j.shape = "shirt"; });
    vary("color", [](auto& j) { j.color = 0x336699; });
    vary("lines", [](auto& j) { j.lines = {"乙"}; });
    for (const auto& [field, job] : others) {
        SCOPED_TRACE(field);
        const std::string bytes = sandbox::keptPicture(job);
        // Equality with a direct drawing shows the job got its own picture; the inequality after
        // it shows that the changed field is visible in the bytes at all.
        EXPECT_EQ(bytes, sandbox::drawPicture(job));
        EXPECT_NE(bytes, kept);
    }
    // The seed varies a banner's pattern.
    sandbox::PictureJob banner = base, other = base;
    // Both jobs become kind h, so the seed is the one field in which they differ.
    banner.kind = other.kind = "h";
    other.seed = 8;
    const std::string keptBanner = sandbox::keptPicture(banner);
    EXPECT_EQ(keptBanner, sandbox::drawPicture(banner));
    EXPECT_EQ(sandbox::keptPicture(other), sandbox::drawPicture(other));
    EXPECT_NE(sandbox::keptPicture(other), keptBanner);
}

TEST_F(MallPicturesTest, CategoryPicturesCarryNoNameForTheTilesThatWriteIt) {
    // The screens write each category's name beside its picture: a name in the picture would show twice.
    for (const char* id : {"11", "1101", "110101"}) {
        SCOPED_TRACE(id);
        auto named = client->Get(std::string("/img/c/") + id + "_160X160.png");
        auto plain = client->Get(std::string("/img/ci/") + id + "_160X160.png");
        ASSERT_TRUE(named && plain);
        ASSERT_EQ(named->status, 200);
        // Kinds c and ci must give identical bytes at this size; a name written into just one of
        // them would break the equality.
        EXPECT_EQ(named->body, plain->body);
    }
}

TEST_F(MallPicturesTest, TheProductVideoIsAClipOfJpegFrames) {
    const auto* goods = server->catalogue().goodsById("100001");
    ASSERT_TRUE(goods && goods->hasVideo());
    const std::string address = sandbox::Catalogue::resolve(goods->record().at("productVideoUrl"), server->baseUrl());
    // The address must start with the server's base before that many characters are cut off to
    // leave the path for the client.
    ASSERT_EQ(address.rfind(server->baseUrl(), 0), 0u);
    auto res = client->Get(address.substr(server->baseUrl().size()));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "multipart/x-mixed-replace; boundary=vantoriaframe");

    // Each part: "--vantoriaframe", its headers with Content-Length, a blank line, the frame.
    const std::string& body = res->body;
    const std::string marker = "--vantoriaframe\r\n";
    int frames = 0;
    // The marker includes the line break, so the closing boundary, which has two dashes there, is
    // not taken for another part.
    for (std::size_t at = body.find(marker); at != std::string::npos; at = body.find(marker, at)) {
        const std::size_t headerEnd = body.find("\r\n\r\n", at);
        ASSERT_NE(headerEnd, std::string::npos);
        const std::string headers = body.substr(at, headerEnd - at);
        const auto lengthAt = headers.find("Content-Length: ");
        ASSERT_NE(lengthAt, std::string::npos);
        // 16 is the length of "Content-Length: "; stoul stops at the first character after the
        // digits.
        const std::size_t length = std::stoul(headers.substr(lengthAt + 16));
        // The 4 skips the blank line's \r\n\r\n. If the body ends before the stated length, substr
        // returns a shorter frame, which the decoder reports as not ok.
        Decoded d = decodeJpeg(body.substr(headerEnd + 4, length));
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.width, 320);
        EXPECT_EQ(d.height, 180);
        ++frames;
        // Moves past the whole frame by its stated length, so bytes inside a JPEG are never
        // searched for the marker.
        at = headerEnd + 4 + length;
    }
    // The count is needed as well: with no marker in the body the loop would not run and none of
    // its checks could fail.
    EXPECT_EQ(frames, 10);
    EXPECT_TRUE(body.ends_with("--vantoriaframe--\r\n"));
}

}  // namespace sandboxtest
