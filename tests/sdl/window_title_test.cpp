// The window's title under X, in both of the properties tools read. Needs an X display (the
// suite runs it under xvfb-run where that is installed); skipped without one.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <cstdlib>
#include <string>

#include "sdl/window_title.h"

namespace {

// Both strings stay empty when the property cannot be read, so a missing title fails the
// comparisons instead of crashing.
struct Property {
    std::string type, value;
};

// Accepts any type and reports which one was found. The length 1024 is in 32-bit units, so up to
// 4096 bytes are read.
Property read_property(Display* display, ::Window window, Atom name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Property p;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        // count is in items, which are bytes only for properties of format 8, as text is.
        p.value.assign(reinterpret_cast<const char*>(data), count);
        if (char* n = XGetAtomName(display, type)) {
            p.type = n;
            XFree(n);
        }
        XFree(data);
    }
    return p;
}

TEST(WindowTitle, KoreanInWmNameAndNetWmNameAsUtf8) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    // Must come before SDL_Init, which picks the video driver.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 36, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    sdl::name_window(window, "감자농장");
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand and fails without it.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    Display* display = info.info.x11.display;
    const ::Window x = info.info.x11.window;
    const Property wm = read_property(display, x, XA_WM_NAME);
    const Property net = read_property(display, x, XInternAtom(display, "_NET_WM_NAME", False));
    // WM_NAME can also hold other text encodings, so its type is checked along with its bytes.
    EXPECT_EQ(wm.type, "UTF8_STRING");
    EXPECT_EQ(wm.value, "감자농장");
    EXPECT_EQ(net.value, "감자농장");
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace
