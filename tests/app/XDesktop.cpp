/*
 * Drives one top-level window through an X connection: finds it by title, reads its pixels and
 * sends it pointer and key events. A test connects first, since the other calls use that
 * connection, then adds any keys it will type, then waits for the window, whose id the later calls
 * share. Every wait runs through one polling loop that drops queued events and tries its condition
 * again. Pixel reads ask for the window's size first, and that step also finds the window again if
 * it was replaced.
 */
#include "XDesktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace xdesk {

namespace {
// X errors (a window gone between two requests) are noted, never fatal as Xlib's default makes them.
int xErrors = 0;
int noteError(Display*, XErrorEvent*) {
    ++xErrors;
    return 0;
}
}  // namespace

struct Desktop::Impl {
    Display* dpy = nullptr;
    // Set by waitForWindow and refreshed by size() when the old id stops answering; 0 while no
    // window is known.
    Window win = 0;
    std::string title;
    std::map<unsigned long, int> added;  // characters given a spare key, and its code
    // The top-level window titled title that is mapped, or 0.
    Window find() {
        Window root, parent, *kids = nullptr, found = 0;
        unsigned n = 0;
        // Lists direct children of the root only, bottom of the stack first, so of two matching
        // windows the lower one wins. A window nested in another is not found.
        if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &kids, &n)) return 0;
        for (unsigned i = 0; i < n && !found; ++i) {
            char* name = nullptr;
            XWindowAttributes a;
            if (XFetchName(dpy, kids[i], &name) && name) {
                if (title == name && XGetWindowAttributes(dpy, kids[i], &a) && a.map_state == IsViewable)
                    found = kids[i];
                XFree(name);
            }
        }
        if (kids) XFree(kids);
        return found;
    }
    // The events' contents are not used; they serve to wake until(). Left unread on the
    // connection, they would make its poll return at once each time.
    void drain() {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
        }
    }
};

namespace {
// Counts the zero bits below a channel mask, which is how far to shift a pixel right: 0xFF0000
// gives 16. A zero mask gives 0 instead of looping forever.
int shift(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++s;
    return s;
}
}  // namespace

Desktop::Desktop() : d(std::make_unique<Impl>()) {}

Desktop::~Desktop() {
    if (d->dpy) XCloseDisplay(d->dpy);
}

bool Desktop::connect(const std::string& display) {
    XSetErrorHandler(noteError);
    d->dpy = XOpenDisplay(display.c_str());
    if (!d->dpy) return false;
    int ev, err, major, minor;
    if (!XTestQueryExtension(d->dpy, &ev, &err, &major, &minor)) return false;
    // Creating, mapping or destroying a top-level window now sends an event, which wakes until()
    // early.
    XSelectInput(d->dpy, DefaultRootWindow(d->dpy), SubstructureNotifyMask);
    XSync(d->dpy, False);
    return true;
}

bool Desktop::waitForWindow(const std::string& title) {
    // Kept because size() searches by it again when the window is replaced.
    d->title = title;
    return until([&] { return (d->win = d->find()) != 0; });
}

std::pair<int, int> Desktop::size() {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d->dpy, d->win, &a)) {
        // Replaced by a new one (a renderer that needs another kind of window): follow it.
        d->win = d->find();
        if (!d->win || !XGetWindowAttributes(d->dpy, d->win, &a)) return {0, 0};
    }
    return {a.width, a.height};
}

Picture Desktop::capture() {
    auto [w, h] = size();
    Picture p;
    if (w <= 0 || h <= 0) return p;
    // Gives null when the server refuses, for instance if the window is unmapped or partly off the
    // screen. The caller then gets an empty 0 by 0 picture and may try again.
    XImage* img = XGetImage(d->dpy, d->win, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return p;
    p.width = w;
    p.height = h;
    p.rgb.resize(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned long px = XGetPixel(img, x, y);
            auto* o = &p.rgb[(static_cast<size_t>(y) * w + x) * 3];
            o[0] = static_cast<unsigned char>((px & img->red_mask) >> shift(img->red_mask));
            o[1] = static_cast<unsigned char>((px & img->green_mask) >> shift(img->green_mask));
            o[2] = static_cast<unsigned char>((px & img->blue_mask) >> shift(img->blue_mask));
        }
    XDestroyImage(img);
    return p;
}

bool Desktop::waitForPicture(const Picture& want, int ox, int oy, const std::vector<Band>& bands, int tolerance,
                             Picture* last) {
    Picture got;
    bool ok = until([&] {
        got = capture();
        // Allows 2 pixels in 1000 to differ: of 10000 compared, 20 still pass. An empty capture is
        // smaller than any real want and scores 1, so the wait goes on.
        return mismatch(got, ox, oy, want, bands, tolerance) <= 0.002;
    });
    if (last) *last = got;
    return ok;
}

bool Desktop::waitForChange(const Picture& before) {
    return until([&] {
        Picture now = capture();
        return now.width != before.width || now.height != before.height || now.rgb != before.rgb;
    });
}

void Desktop::moveTo(double x, double y) {
    int rx = 0, ry = 0;
    Window child;
    // XTest moves the pointer in screen coordinates, so the window pixel is translated first.
    // Doing this on each call keeps it right after the window moves.
    XTranslateCoordinates(d->dpy, d->win, DefaultRootWindow(d->dpy), static_cast<int>(std::lround(x)),
                          static_cast<int>(std::lround(y)), &rx, &ry, &child);
    XTestFakeMotionEvent(d->dpy, DefaultScreen(d->dpy), rx, ry, CurrentTime);
    XSync(d->dpy, False);
}

// Button 1 stays down until a call with false, so moveTo calls in between make a drag.
void Desktop::button(bool down) {
    XTestFakeButtonEvent(d->dpy, 1, down ? True : False, CurrentTime);
    XSync(d->dpy, False);
}

void Desktop::click(double x, double y) {
    moveTo(x, y);
    button(true);
    button(false);
}

void Desktop::key(Key k) {
    KeyCode code = XKeysymToKeycode(d->dpy, k == Key::Escape ? XK_Escape : XK_F12);
    XTestFakeKeyEvent(d->dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(d->dpy, code, False, CurrentTime);
    XSync(d->dpy, False);
}

void Desktop::hold(Key k, double seconds) {
    KeyCode code = XKeysymToKeycode(d->dpy, k == Key::Escape ? XK_Escape : XK_F12);
    XTestFakeKeyEvent(d->dpy, code, True, CurrentTime);
    // Sends the press before the sleep; otherwise it could wait in Xlib's buffer and reach the
    // server together with the release.
    XSync(d->dpy, False);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    XTestFakeKeyEvent(d->dpy, code, False, CurrentTime);
    XSync(d->dpy, False);
}

namespace {
// The code points of a UTF-8 text.
std::vector<unsigned long> codePoints(const std::string& utf8) {
    std::vector<unsigned long> out;
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the length, and the mask on the next line keeps its payload bits.
        // For bytes C3 A9, n is 2, C3 & 1F is 3, and (3 << 6) | 29 makes E9.
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        unsigned long cp = n == 1 ? c : c & (0xFF >> (n + 1));
        for (int k = 1; k < n && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}
// Latin-1 characters are their own keysyms; the rest use X's Unicode range, so 4E2D becomes
// 01004E2D.
KeySym symOf(unsigned long cp) { return cp < 0x100 ? cp : 0x01000000 | cp; }
}  // namespace

bool Desktop::addKeysFor(const std::string& utf8) {
    int low = 0, high = 0, per = 0;
    XDisplayKeycodes(d->dpy, &low, &high);
    KeySym* map = XGetKeyboardMapping(d->dpy, static_cast<KeyCode>(low), high - low + 1, &per);
    if (!map) return false;
    std::vector<int> spare;
    for (int code = low; code <= high; ++code) {
        bool empty = true;
        // Each key code has a row of per keysyms, starting at (code - low) * per: with low 8 and
        // per 7, code 10 starts at 14. A code is spare only if its whole row is empty.
        for (int k = 0; k < per; ++k) empty = empty && map[(code - low) * per + k] == NoSymbol;
        if (empty) spare.push_back(code);
    }
    XFree(map);
    size_t next = 0;
    for (unsigned long cp : codePoints(utf8)) {
        KeySym sym = symOf(cp);
        if (XKeysymToKeycode(d->dpy, sym) != 0) continue;
        if (next >= spare.size()) return false;
        std::vector<KeySym> syms(static_cast<size_t>(per), NoSymbol);
        syms[0] = sym;
        // The shifted level gets the same character, so Shift does not change what the key types.
        if (per > 1) syms[1] = sym;
        if (d->added.count(cp)) continue;
        XChangeKeyboardMapping(d->dpy, spare[next], per, syms.data(), 1);
        XSync(d->dpy, False);
        d->added[cp] = spare[next++];
    }
    return true;
}

bool Desktop::type(const std::string& utf8) {
    for (unsigned long cp : codePoints(utf8)) {
        auto it = d->added.find(cp);
        // Codes recorded by addKeysFor come first. A character with no key ends the call with
        // false, after those before it were already typed.
        KeyCode code = it != d->added.end() ? static_cast<KeyCode>(it->second) : XKeysymToKeycode(d->dpy, symOf(cp));
        if (code == 0) return false;
        XTestFakeKeyEvent(d->dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(d->dpy, code, False, CurrentTime);
        XSync(d->dpy, False);
    }
    return true;
}

void Desktop::resize(int w, int h) {
    XResizeWindow(d->dpy, d->win, w, h);
    // Waits for the server to handle the request, not for the program to redraw; use a wait
    // afterwards to see the new size.
    XSync(d->dpy, False);
}

void Desktop::requestClose() {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = d->win;
    e.xclient.message_type = XInternAtom(d->dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d->dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window. That program decides how to close, and this call does not wait for it.
    XSendEvent(d->dpy, d->win, False, NoEventMask, &e);
    XSync(d->dpy, False);
}

bool Desktop::until(const std::function<bool()>& cond) {
    auto end = Clock::now() + kDeadline;
    for (;;) {
        d->drain();
        if (cond()) return true;
        if (Clock::now() >= end) return false;
        struct pollfd p {
            ConnectionNumber(d->dpy), POLLIN, 0
        };
        // Drawing inside the window sends no event here, and requests made by cond may already
        // have queued one in Xlib, where poll cannot see it. The 20 ms limit covers both.
        poll(&p, 1, 20);
    }
}

}  // namespace xdesk
