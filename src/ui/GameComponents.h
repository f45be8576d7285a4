#pragma once
// Registers every component type of the game (and of the framework below it)
// under the names the content uses, with the handlers buttons bind to.
void RegisterGameComponents();
