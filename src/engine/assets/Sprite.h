#pragma once
// A sprite: a named image in the content folder (SVG or PNG). The engine
// keeps only the path and the native size; backends make textures from it.

#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"

namespace engine {

struct SpriteData {
    std::string path;
    int width = 0;  // native size in reference units; 0 when unknown
    int height = 0;
};

class Sprite {
public:
    Sprite() = default;
    explicit Sprite(std::shared_ptr<const SpriteData> data) : data_(std::move(data)) {}

    explicit operator bool() const { return data_ != nullptr; }
    const std::string& Path() const;
    int Width() const { return data_ ? data_->width : 0; }
    int Height() const { return data_ ? data_->height : 0; }
    const SpriteData* Data() const { return data_.get(); }
    bool operator==(const Sprite& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const SpriteData> data_;
};

template <>
struct FieldCodec<Sprite> {
    static nlohmann::json Dump(const Sprite& s, RefCodec&);
    static bool Load(const nlohmann::json& j, Sprite& s, RefCodec&);
};

}  // namespace engine
