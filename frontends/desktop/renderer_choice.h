// Which SDL renderer the window draws with. Front end (frontends/desktop).
#pragma once

struct SDL_Renderer;
struct SDL_Window;

namespace desktop {

// Whether OpenGL on this display can only be Mesa's software rasteriser: an X server that offers
// no direct rendering (neither DRI2 nor DRI3, nor NVIDIA's own GLX), as Xvfb, Xvnc and a remote
// display do. Told from the server's extensions, without loading GL.
bool glIsSoftwareOnly(SDL_Window* window);

// The window's renderer: GL (accelerated, in step with the display) where a graphics card draws
// it; where GL would be drawn by the processor anyway, SDL's own software renderer, which copies
// the same pictures without Mesa's compiler (its code alone keeps some 50 MB resident); else
// whatever SDL can make. Null, with SDL's error, when none can be made.
SDL_Renderer* createRenderer(SDL_Window* window);

}  // namespace desktop
