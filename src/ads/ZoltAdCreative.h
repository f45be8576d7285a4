#pragma once
// One of the maker's own ads: its picture and the game it leads to. Showing it counts a
// view; a click opens that game's store page.

#include <string>

#include "ads/GameLinking.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace StandardModule {

class ZoltAdCreative : public engine::Component {
public:
    engine::Handle<engine::Image> adImage;
    Games game = Games::LumoraSolitaire;

    void Reflect(engine::FieldVisitor& v) override;
    void OnClick(const std::string& adType) { GameLinking::ToGame(game, adType); }

protected:
    void OnEnable() override;
};

}  // namespace StandardModule
