#pragma once
// A sound in the content folder (WAV or OGG). The engine keeps the path;
// the audio backend decodes and caches the samples.

#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"

namespace engine {

struct AudioClipData {
    std::string path;
};

class AudioClip {
public:
    AudioClip() = default;
    explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}
    explicit operator bool() const { return data_ != nullptr; }
    const std::string& Path() const;
    bool operator==(const AudioClip& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const AudioClipData> data_;
};

template <>
struct FieldCodec<AudioClip> {
    static nlohmann::json Dump(const AudioClip& c, RefCodec&);
    static bool Load(const nlohmann::json& j, AudioClip& c, RefCodec&);
};

}  // namespace engine
