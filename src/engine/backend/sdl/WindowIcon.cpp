/*
 * Rasterises an SVG file into a square surface and hands it to SDL as the window's icon, leaving
 * the icon as it was when opening or drawing fails.
 */
#include "engine/backend/sdl/WindowIcon.h"

#include "engine/backend/sdl/SvgDocument.h"
#include "engine/core/Log.h"

namespace engine::sdl {

void SetWindowIcon(SDL_Window* window, const std::filesystem::path& svg) {
    const std::unique_ptr<SvgDocument> document = SvgDocument::Open(svg);
    if (!document) return;
    const SurfacePtr picture = document->Rasterise(kWindowIconSide, kWindowIconSide);
    if (!picture) return;
    SDL_SetWindowIcon(window, picture.get());
    Log::Debugf("[SDL] window icon from {}", svg.string());
}

}  // namespace engine::sdl
