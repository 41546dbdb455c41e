#pragma once
// The simulator's desktop window seen and driven through X (Xlib and XTest),
// kept apart so that the X headers' macros stay out of the tests.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"

namespace xdesk {

using Clock = std::chrono::steady_clock;
// Generous: a loaded two-core machine runs the debug build with sanitizers.
constexpr auto kDeadline = std::chrono::seconds(90);

// RGB pixels of a picture, row by row.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    static Picture of(const gfx::Image& image) {
        Picture p;
        p.width = image.pixelWidth();
        p.height = image.pixelHeight();
        std::string rgba = image.rgba();
        p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
        for (size_t i = 0, n = static_cast<size_t>(p.width) * p.height; i < n; ++i)
            for (int c = 0; c < 3; ++c) p.rgb[i * 3 + c] = static_cast<unsigned char>(rgba[i * 4 + c]);
        return p;
    }
    // Half the size, each pixel the mean of four.
    Picture halved() const {
        Picture p;
        p.width = width / 2;
        p.height = height / 2;
        p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                for (int c = 0; c < 3; ++c) {
                    int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                              at(2 * x + 1, 2 * y + 1, c);
                    p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c] = static_cast<unsigned char>((sum + 2) / 4);
                }
        return p;
    }
    int at(int x, int y, int c) const { return rgb[(static_cast<size_t>(y) * width + x) * 3 + c]; }
    gfx::Image image() const {
        std::string rgba(static_cast<size_t>(width) * height * 4, '\xff');
        for (size_t i = 0, n = static_cast<size_t>(width) * height; i < n; ++i)
            for (int c = 0; c < 3; ++c) rgba[i * 4 + c] = static_cast<char>(rgb[i * 3 + c]);
        return gfx::Image::fromRGBA(reinterpret_cast<const unsigned char*>(rgba.data()), width, height);
    }
};

// A band of rows to compare, as fractions of the height (the home tab's banner turns on its own).
struct Band {
    double top = 0, bottom = 1;
};

// The share of pixels in the bands that differ by more than the tolerance in some channel;
// 1 when the sizes differ.
inline double mismatch(const Picture& got, int ox, int oy, const Picture& want, const std::vector<Band>& bands,
                       int tolerance) {
    if (ox < 0 || oy < 0 || ox + want.width > got.width || oy + want.height > got.height) return 1;
    long bad = 0, all = 0;
    for (const Band& b : bands)
        for (int y = static_cast<int>(b.top * want.height); y < static_cast<int>(b.bottom * want.height); ++y)
            for (int x = 0; x < want.width; ++x) {
                ++all;
                for (int c = 0; c < 3; ++c)
                    if (std::abs(got.at(ox + x, oy + y, c) - want.at(x, y, c)) > tolerance) {
                        ++bad;
                        break;
                    }
            }
    return all ? static_cast<double>(bad) / all : 1;
}

// The simulator's desktop window on a display, seen and driven through X.
class Desktop {
public:
    Desktop();
    ~Desktop();
    bool connect(const std::string& display);
    // Waits until a top-level window titled title is mapped.
    bool waitForWindow(const std::string& title);
    // The window's size in pixels.
    std::pair<int, int> size();
    // The X server's picture of the window.
    Picture capture();
    // Waits until the window shows want at (ox, oy) in the bands; the last picture in last.
    bool waitForPicture(const Picture& want, int ox, int oy, const std::vector<Band>& bands, int tolerance,
                        Picture* last = nullptr);
    // Waits until the window's picture differs from before.
    bool waitForChange(const Picture& before);
    // Real pointer and key events through XTest, at window pixels.
    void moveTo(double x, double y);
    void button(bool down);
    void click(double x, double y);
    enum class Key { Escape, F12 };
    void key(Key k);
    // Presses the key, keeps it down for seconds (the server repeats it as a held key does), lets go.
    void hold(Key k, double seconds);
    // Gives every character of text that the keyboard lacks a key of its own (spare key codes), as
    // a keyboard layout would: done before the window's program starts, which reads the layout once.
    bool addKeysFor(const std::string& utf8);
    // Presses and releases the key of each character of text, one after the other.
    bool type(const std::string& utf8);
    void resize(int w, int h);
    // The window manager's close button: WM_DELETE_WINDOW.
    void requestClose();
    // Polls cond until it holds or the deadline passes, waking on X events or every 20 ms.
    bool until(const std::function<bool()>& cond);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace xdesk
