#pragma once
// Registers the engine's own component types under the names content uses
// ("Image", "Text", "Canvas", ...). The application does it at start-up;
// game component types are registered by the program.

namespace engine {
void RegisterEngineComponents();
}
