#pragma once
// The desktop window as a plain C interface, so that it lives in a module of
// its own (libvantoria-window.so) that only window mode loads: the headless
// simulator never maps the window library nor the display libraries under it.
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum VtWindowEventType {
    VT_WINDOW_QUIT = 1,    // the window's close button or the desktop's quit
    VT_WINDOW_MOUSE_DOWN,  // x, y in the screen's pixels; clicks
    VT_WINDOW_MOUSE_MOVE,  // x, y (only while a button is down)
    VT_WINDOW_MOUSE_UP,    // x, y
    VT_WINDOW_TEXT,        // text: UTF-8 typed text
    VT_WINDOW_KEY,         // key: one of VtWindowKey
};

enum VtWindowKey { VT_KEY_ESCAPE = 1, VT_KEY_BACKSPACE, VT_KEY_RETURN, VT_KEY_F12 };

struct VtWindowEvent {
    int type;
    double x, y;  // in the screen's pixels (width x height as opened), whatever the window's size
    int clicks;
    int key;
    char text[32];
};

typedef struct VtWindow VtWindow;

// Opens a resizable window for a screen of width x height pixels drawn at
// scale points-to-pixels. The window starts at scale 2 (in points) when the
// display has room for it, else at scale 1, and keeps the screen's aspect at
// any size (letterboxed). NULL with a message in error on failure.
VtWindow* vt_window_open(const char* title, int width, int height, char* error, size_t errorSize);
// The window's current scale: window pixels per screen pixel.
double vt_window_scale(VtWindow* window);
// The next pending event; 0 when none.
int vt_window_poll(VtWindow* window, struct VtWindowEvent* event);
// Shows a frame of width x height pixels as the app draws them (32-bit native-endian ARGB,
// premultiplied, rows stride bytes apart), taken as they are: no copy is converted first.
void vt_window_present(VtWindow* window, const void* argb, int stride);
// A rect of a frame's pixels.
struct VtWindowRect {
    int x, y, width, height;
};
// The same, where only the count rects of the frame changed since the last one shown: only they
// are taken and put on the display.
void vt_window_present_rects(VtWindow* window, const void* argb, int stride, const struct VtWindowRect* rects,
                             int count);
void vt_window_close(VtWindow* window);

typedef VtWindow* (*VtWindowOpenFn)(const char*, int, int, char*, size_t);
typedef double (*VtWindowScaleFn)(VtWindow*);
typedef int (*VtWindowPollFn)(VtWindow*, struct VtWindowEvent*);
typedef void (*VtWindowPresentFn)(VtWindow*, const void*, int);
typedef void (*VtWindowPresentRectsFn)(VtWindow*, const void*, int, const struct VtWindowRect*, int);
typedef void (*VtWindowCloseFn)(VtWindow*);

#ifdef __cplusplus
}
#endif
