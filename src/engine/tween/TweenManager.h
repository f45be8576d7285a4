#pragma once
// Runs every tween once per frame, after late updates. A tween reads its
// start value when it starts (after its delay), writes the eased value each
// frame, writes exactly the end value on its last frame and then calls its
// completion callback once. A tween whose target is destroyed ends quietly
// (no callback). Tweens are visual only: game state never waits on them.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

using TweenValue = std::array<float, 4>;

/// Configures a tween after creation; all setters are no-ops once it ended.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(TweenManager* m, int id) : manager_(m), id_(id) {}

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& OnComplete(std::function<void()> fn);
    /// Runs on unscaled time (keeps going while the time scale is 0).
    TweenHandle& SetUpdate(bool unscaledTime);
    bool IsActive() const;
    /// Ends the tween now; with `complete` it first jumps to the end value and calls back.
    void Kill(bool complete = false);
    int Id() const { return id_; }

private:
    TweenManager* manager_ = nullptr;
    int id_ = 0;
};

class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    static TweenManager& Get();

    /// A generic tween of up to four floats on `target`.
    TweenHandle Add(const Object* target, int dims, std::function<TweenValue()> getter,
                    std::function<void(const TweenValue&)> setter, TweenValue to, float duration);

    void Update(float deltaTime, float unscaledDeltaTime);
    /// Ends every tween of the target (see TweenHandle::Kill).
    int Kill(const Object* target, bool complete = false);
    int Count(const Object* target) const;
    int Count() const;
    void Clear();

private:
    friend class TweenHandle;
    struct Tween {
        int id;
        std::weak_ptr<ObjectLife> target;
        int dims;
        std::function<TweenValue()> getter;
        std::function<void(const TweenValue&)> setter;
        TweenValue from{}, to{};
        float duration;
        float delay = 0;
        double elapsed = 0;  // double: frame times summed over many frames
        Ease ease = Ease::OutQuad;
        bool unscaled = false;
        bool started = false;
        bool done = false;
        std::function<void()> onComplete;
    };
    Tween* Find(int id);
    void Apply(Tween& t, float progress);
    void Complete(Tween& t);

    std::vector<Tween> tweens_;
    int nextId_ = 1;
    bool updating_ = false;
};

}  // namespace engine
