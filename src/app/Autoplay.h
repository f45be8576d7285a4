#pragma once
// A simple bot that plays whole games through the real game code: it picks
// the greedy best drop among the tray's shapes and places it through the
// same release handler a player's finger reaches, until the tray's
// game-over test ends the game. Reports one summary line.

#include <string>
#include <vector>

#include "core/Collaborator.h"
#include "model/GameTypes.h"

namespace engine {
class Application;
}
class BlockShape;
class GamePlayUI;

class Autoplay {
public:
    struct Summary {
        int games = 0;
        long long moves = 0;
        long long lines = 0;
        double meanScore = 0;
        int maxScore = 0;
        double dealP50 = 0, dealP99 = 0, dealMax = 0;
        /// The search alone, over every full deal of every game.
        double searchP50 = 0, searchP99 = 0, searchMax = 0;
        std::size_t searches = 0;
        std::string Line() const;
    };

    explicit Autoplay(engine::Application& app) : app_(app) {}
    Summary Play(int games, GameMode mode);

private:
    struct Move {
        BlockShape* shape = nullptr;
        int row = 0, column = 0;
        double value = -1e18;
        bool needsTurn = false;
    };
    Move Choose();
    bool PlayOneMove();
    void WaitSeconds(double seconds);
    void RecordDeal(std::vector<double>& deals, int& seenDeals);

    engine::Application& app_;
    Collaborator<GamePlayUI> game_;
};
