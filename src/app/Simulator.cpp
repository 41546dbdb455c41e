#include "app/Simulator.h"

#include <cstdio>
#include <ctime>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/testing/Driver.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include "app/Script.h"

#ifdef VT_HAVE_SDL2
#include <SDL.h>

int runWindow(const std::shared_ptr<ui::Window>& window, const std::filesystem::path& shotDir) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "vantoria: no display (%s); try --headless\n", SDL_GetError());
        return 1;
    }
    const double scale = window->scale();
    const int pw = static_cast<int>(window->screenSize().width * scale);
    const int ph = static_cast<int>(window->screenSize().height * scale);
    SDL_Window* sdlWindow = SDL_CreateWindow("Vantoria", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pw, ph, 0);
    SDL_Renderer* renderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, 0) : nullptr;
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, pw, ph) : nullptr;
    if (!texture) {
        std::fprintf(stderr, "vantoria: cannot open a window (%s)\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_StartTextInput();
    testing::Driver driver(window);
    std::shared_ptr<ui::Touch> finger;
    auto toPoint = [scale](int x, int y) { return gfx::Point{x / scale, y / scale}; };
    auto& loop = fnd::RunLoop::main();
    int status = 0;
    // The run loop drives SDL: poll events and draw a frame on a short repeating timer.
    auto frame = fnd::Timer::scheduled(1.0 / 30, true, [&](fnd::Timer&) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    loop.stop();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT)
                        finger = driver.touchDown(toPoint(e.button.x, e.button.y), e.button.clicks);
                    break;
                case SDL_MOUSEMOTION:
                    if (finger) driver.touchMove(finger, toPoint(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (finger && e.button.button == SDL_BUTTON_LEFT) {
                        driver.touchUp(finger);
                        finger = nullptr;
                    }
                    break;
                case SDL_TEXTINPUT:
                    driver.typeText(e.text.text);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE)
                        WalkScript::goBack(*window);
                    else if (e.key.keysym.sym == SDLK_BACKSPACE)
                        driver.deleteBackward();
                    else if (e.key.keysym.sym == SDLK_RETURN)
                        driver.pressReturn();
                    else if (e.key.keysym.sym == SDLK_F12) {
                        std::error_code ec;
                        std::filesystem::create_directories(shotDir, ec);
                        char name[64];
                        std::snprintf(name, sizeof name, "vantoria-%ld.png", static_cast<long>(std::time(nullptr)));
                        auto file = shotDir / name;
                        if (window->writePNG(file)) std::printf("screenshot: %s\n", file.string().c_str());
                    }
                    break;
                default:
                    break;
            }
        }
        if (ui::Application::shared().exitRequests().size() > 0) {
            status = ui::Application::shared().exitRequests().back();
            loop.stop();
            return;
        }
        gfx::Image shot = window->snapshot();
        std::string pixels = shot.rgba();
        if (static_cast<int>(pixels.size()) == pw * ph * 4) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), pw * 4);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
    });
    loop.run();
    frame->invalidate();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(sdlWindow);
    SDL_Quit();
    return status;
}

#else

int runWindow(const std::shared_ptr<ui::Window>&, const std::filesystem::path&) {
    std::fprintf(stderr, "vantoria: built without SDL2; use --headless\n");
    return 1;
}

#endif
