#include "app/window/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

struct VtWindow {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the screen's pixels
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

// The last frame, letterboxed into the window as it is now.
void show(VtWindow& v) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(v.renderer, &w, &h);
    SDL_FRect to = letterbox(v, w, h);
    SDL_SetRenderDrawColor(v.renderer, 0, 0, 0, 255);
    SDL_RenderClear(v.renderer);
    SDL_RenderCopyF(v.renderer, v.texture, nullptr, &to);
    SDL_RenderPresent(v.renderer);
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    v->window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    v->renderer = v->window ? SDL_CreateRenderer(v->window, -1, 0) : nullptr;
    v->texture = v->renderer ? SDL_CreateTexture(v->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                                 width, height)
                             : nullptr;
    // The frames' pixels are premultiplied: copied as they are onto the black behind them.
    if (v->texture) SDL_SetTextureBlendMode(v->texture, SDL_BLENDMODE_NONE);
    if (!v->texture) {
        fail(error, errorSize, "cannot open a window");
        vt_window_close(v);
        return nullptr;
    }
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
    SDL_UpdateTexture(v->texture, nullptr, argb, stride);
    show(*v);
}

void vt_window_close(VtWindow* v) {
    if (!v) return;
    if (v->texture) SDL_DestroyTexture(v->texture);
    if (v->renderer) SDL_DestroyRenderer(v->renderer);
    if (v->window) SDL_DestroyWindow(v->window);
    delete v;
    // SDL stays initialised until the process ends: shutting it down unloads the display
    // libraries it opened and leaves their allocations unaccounted for at exit.
}

}  // extern "C"
