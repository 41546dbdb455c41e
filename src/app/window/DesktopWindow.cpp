#include "app/window/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

struct VtWindow {
    SDL_Window* window = nullptr;
    SDL_Surface* frame = nullptr;  // the last frame, in the window surface's format
    int width = 0, height = 0;     // the screen's pixels
    bool mouseDown = false;
};

namespace {

// Where the screen sits in a window of w x h: as large as fits, centred, bars around it.
SDL_FRect letterbox(const VtWindow& v, int w, int h) {
    double s = std::min(static_cast<double>(w) / v.width, static_cast<double>(h) / v.height);
    float dw = static_cast<float>(v.width * s), dh = static_cast<float>(v.height * s);
    return {(w - dw) / 2, (h - dh) / 2, dw, dh};
}

// A mouse position in window coordinates to the screen's pixels.
void toScreen(const VtWindow& v, int mx, int my, VtWindowEvent& e) {
    int w = 0, h = 0;
    SDL_GetWindowSize(v.window, &w, &h);
    SDL_FRect r = letterbox(v, w, h);
    double x = (mx - r.x) * v.width / r.w, y = (my - r.y) * v.height / r.h;
    e.x = std::clamp(x, 0.0, v.width - 1.0);
    e.y = std::clamp(y, 0.0, v.height - 1.0);
}

// The last frame, letterboxed into the window as it is now; at the screen's own size only the
// rects given (all of it when none), so a changed line costs its pixels, not the window's.
void show(VtWindow& v, const SDL_Rect* rects = nullptr, int count = 0) {
    SDL_Surface* to = SDL_GetWindowSurface(v.window);
    if (!to) return;
    if (to->w == v.width && to->h == v.height) {
        if (!rects || count <= 0) {
            SDL_BlitSurface(v.frame, nullptr, to, nullptr);
            SDL_UpdateWindowSurface(v.window);
            return;
        }
        for (int i = 0; i < count; ++i) {
            SDL_Rect r = rects[i];
            SDL_BlitSurface(v.frame, &rects[i], to, &r);
        }
        SDL_UpdateWindowSurfaceRects(v.window, rects, count);
        return;
    }
    SDL_FRect box = letterbox(v, to->w, to->h);
    SDL_Rect at{(int)std::lround(box.x), (int)std::lround(box.y), (int)std::lround(box.w), (int)std::lround(box.h)};
    SDL_FillRect(to, nullptr, SDL_MapRGB(to->format, 0, 0, 0));
    if (to->format->BytesPerPixel == 4 && to->format->format == v.frame->format->format)
        SDL_SoftStretchLinear(v.frame, nullptr, to, &at);
    else
        SDL_BlitScaled(v.frame, nullptr, to, &at);
    SDL_UpdateWindowSurface(v.window);
}

void fail(char* error, size_t size, const char* what) {
    if (error && size) std::snprintf(error, size, "%s (%s)", what, SDL_GetError());
}

}  // namespace

extern "C" {

VtWindow* vt_window_open(const char* title, int width, int height, char* error, size_t errorSize) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fail(error, errorSize, "no display");
        return nullptr;
    }
    auto* v = new VtWindow;
    v->width = width;
    v->height = height;
    // Scale 2 (the screen's own pixels) when the display has room, else scale 1.
    int w = width, h = height;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && (usable.w < width || usable.h < height)) {
        w = width / 2;
        h = height / 2;
    }
    // On X11 the window's pixels go straight to the server (shared memory), changed rects only;
    // a framebuffer through GL would send the whole window at each frame.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    v->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    SDL_Surface* surface = v->window ? SDL_GetWindowSurface(v->window) : nullptr;
    v->frame = surface ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format) : nullptr;
    if (!v->frame) {
        fail(error, errorSize, "cannot open a window");
        vt_window_close(v);
        return nullptr;
    }
    // Copied as they are: the frames' premultiplied pixels over the black behind them.
    SDL_SetSurfaceBlendMode(v->frame, SDL_BLENDMODE_NONE);
    SDL_FillRect(v->frame, nullptr, SDL_MapRGB(v->frame->format, 0, 0, 0));
    SDL_StartTextInput();
    return v;
}

double vt_window_scale(VtWindow* v) {
    int w = 0, h = 0;
    SDL_GetWindowSize(v->window, &w, &h);
    return letterbox(*v, w, h).w / v->width;
}

int vt_window_poll(VtWindow* v, VtWindowEvent* e) {
    SDL_Event s;
    while (SDL_PollEvent(&s)) {
        std::memset(e, 0, sizeof *e);
        switch (s.type) {
            case SDL_QUIT:
                e->type = VT_WINDOW_QUIT;
                return 1;
            case SDL_WINDOWEVENT:
                // The app draws only when something changed: an uncovered or resized window is
                // given the last frame again here.
                if (s.window.event == SDL_WINDOWEVENT_EXPOSED || s.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    show(*v);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (s.button.button != SDL_BUTTON_LEFT) break;
                v->mouseDown = true;
                e->type = VT_WINDOW_MOUSE_DOWN;
                e->clicks = s.button.clicks;
                toScreen(*v, s.button.x, s.button.y, *e);
                return 1;
            case SDL_MOUSEMOTION:
                if (!v->mouseDown) break;
                e->type = VT_WINDOW_MOUSE_MOVE;
                toScreen(*v, s.motion.x, s.motion.y, *e);
                return 1;
            case SDL_MOUSEBUTTONUP:
                if (s.button.button != SDL_BUTTON_LEFT || !v->mouseDown) break;
                v->mouseDown = false;
                e->type = VT_WINDOW_MOUSE_UP;
                toScreen(*v, s.button.x, s.button.y, *e);
                return 1;
            case SDL_TEXTINPUT:
                e->type = VT_WINDOW_TEXT;
                std::snprintf(e->text, sizeof e->text, "%s", s.text.text);
                return 1;
            case SDL_KEYDOWN: {
                SDL_Keycode k = s.key.keysym.sym;
                if (k == SDLK_q && (s.key.keysym.mod & KMOD_CTRL)) {
                    e->type = VT_WINDOW_QUIT;
                    return 1;
                }
                int key = k == SDLK_ESCAPE      ? VT_KEY_ESCAPE
                          : k == SDLK_BACKSPACE ? VT_KEY_BACKSPACE
                          : k == SDLK_RETURN    ? VT_KEY_RETURN
                          : k == SDLK_F12       ? VT_KEY_F12
                                                : 0;
                if (!key) break;
                // A key held down repeats; only the deleting one means it: a held Escape would go
                // back once per repeat, past the first screen and out of the app.
                if (s.key.repeat && key != VT_KEY_BACKSPACE) break;
                e->type = VT_WINDOW_KEY;
                e->key = key;
                return 1;
            }
            default:
                break;
        }
    }
    return 0;
}

void vt_window_present(VtWindow* v, const void* argb, int stride) {
    vt_window_present_rects(v, argb, stride, nullptr, 0);
}

void vt_window_present_rects(VtWindow* v, const void* argb, int stride, const VtWindowRect* rects, int count) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(argb), v->width, v->height, 32, stride,
                                                           SDL_PIXELFORMAT_ARGB8888);
    if (!from) return;
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    std::vector<SDL_Rect> changed;
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{rects[i].x, rects[i].y, rects[i].width, rects[i].height}, whole{0, 0, v->width, v->height}, in;
        if (SDL_IntersectRect(&r, &whole, &in)) changed.push_back(in);
    }
    if (changed.empty() && count > 0) {
        SDL_FreeSurface(from);
        return;
    }
    if (changed.empty()) {
        SDL_BlitSurface(from, nullptr, v->frame, nullptr);
    } else {
        for (const SDL_Rect& r : changed) {
            SDL_Rect at = r;
            SDL_BlitSurface(from, &r, v->frame, &at);
        }
    }
    SDL_FreeSurface(from);
    show(*v, changed.empty() ? nullptr : changed.data(), (int)changed.size());
}

void vt_window_close(VtWindow* v) {
    if (!v) return;
    if (v->frame) SDL_FreeSurface(v->frame);
    if (v->window) SDL_DestroyWindow(v->window);
    delete v;
    // SDL stays initialised until the process ends: shutting it down unloads the display
    // libraries it opened and leaves their allocations unaccounted for at exit.
}

}  // extern "C"
