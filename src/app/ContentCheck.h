#pragma once
// What the content folder must hold before the game starts: the start-up
// scene, a playable gameplay settings record and the board's cell template.
// Without one of them the game could only crash or show a board that cannot
// be played, so the program refuses to start and says which file is at fault.

#include <string>

class ContentCheck {
public:
    /// Empty when the content can run a game; else one line naming the file and the fault.
    static std::string Problem();
};
