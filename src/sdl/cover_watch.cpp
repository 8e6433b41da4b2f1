/*
 * Tracks whether other windows hide the game's window completely, using X11 visibility events. The
 * constructor subscribes to them, and the event loop must then pass its events to handle(), which
 * updates the state. Without X11 nothing is watched and handle() returns false.
 */
#include "sdl/cover_watch.h"

#include <SDL_syswm.h>

namespace sdl {

CoverWatch::CoverWatch(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes)) return;
    // Added to what SDL asks for, not in place of it.
    XSelectInput(display, xwindow, attributes.your_event_mask | VisibilityChangeMask);
    // SDL leaves these raw window-system events off by default, and handle() depends on them.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    watching_ = true;
#else
    (void)window;
#endif
}

bool CoverWatch::handle(const SDL_Event& event) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!watching_ || event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != VisibilityNotify) return false;
    // A partly hidden window counts as not covered.
    covered_ = x.xvisibility.state == VisibilityFullyObscured;
    return true;
#else
    (void)event;
    return false;
#endif
}

}  // namespace sdl
