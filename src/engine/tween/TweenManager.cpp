/*
 * Advances property tweens held in one vector. Handles store an id and look the tween up on each
 * call, because the vector may move or shrink between calls. Update steps each tween from delay
 * through start to interpolated writes, and hands the last step to Complete, which Kill also uses.
 * Ended tweens are flagged first and erased when no update is running, so callbacks may add or
 * kill tweens during the loop.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/Log.h"

namespace engine {

TweenManager& TweenManager::Get() {
    return Application::Current().Tweens();
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->onComplete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->unscaled = unscaledTime;
    return *this;
}

bool TweenHandle::IsActive() const {
    return manager_ && manager_->Find(id_) != nullptr;
}

void TweenHandle::Kill(bool complete) {
    auto* t = manager_ ? manager_->Find(id_) : nullptr;
    if (!t) return;
    if (complete)
        manager_->Complete(*t);
    else
        t->done = true;
}

TweenManager::Tween* TweenManager::Find(int id) {
    for (auto& t : tweens_) {
        if (t.id == id && !t.done) return &t;
    }
    return nullptr;
}

TweenHandle TweenManager::Add(const Object* target, int dims, std::function<TweenValue()> getter,
                              std::function<void(const TweenValue&)> setter, TweenValue to,
                              float duration) {
    Tween t{nextId_++,
            target ? std::weak_ptr<ObjectLife>(target->Life()) : std::weak_ptr<ObjectLife>{}, dims,
            std::move(getter), std::move(setter)};
    t.to = to;
    t.duration = std::max(0.0f, duration);
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back().id);
}

void TweenManager::Apply(Tween& t, float progress) {
    // Dimensions beyond dims stay 0. From 10 to 20 at eased progress 0.25 gives 12.5; curves such
    // as OutBack pass 1 on the way, so values can overshoot the end.
    const float e = Evaluate(t.ease, progress);
    TweenValue v{};
    for (int i = 0; i < t.dims; ++i) v[i] = t.from[i] + (t.to[i] - t.from[i]) * e;
    t.setter(v);
}

void TweenManager::Complete(Tween& t) {
    if (t.done) return;
    // Set before the setter and callback run, so a Kill from inside them skips this tween and
    // cannot complete it twice.
    t.done = true;
    auto life = t.target.lock();
    if (!life || !life->object) return;  // target gone: end quietly
    // Writes the stored end value directly, so no rounding from the interpolation remains.
    t.setter(t.to);
    // The callback is moved to a local first: it may add tweens, and a growing vector would
    // otherwise destroy the function while it runs.
    if (auto fn = std::move(t.onComplete)) {
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::Errorf("[Tween] completion callback threw: {}", ex.what());
        }
    }
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    updating_ = true;
    // Tweens added by callbacks lie beyond this count and get their first step in the next update.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (tweens_[i].done) continue;
        {
            auto life = tweens_[i].target.lock();
            if (!life || !life->object) {
                tweens_[i].done = true;
                continue;
            }
        }
        Tween& t = tweens_[i];
        t.elapsed += t.unscaled ? unscaledDeltaTime : deltaTime;
        // Elapsed time includes the delay: with delay 0.1 and duration 0.2, elapsed 0.15 is
        // progress 0.25.
        if (t.elapsed + 1e-6 < t.delay) continue;
        if (!t.started) {
            t.started = true;
            // Reading the start value now rather than in Add picks up changes made during the
            // delay.
            t.from = t.getter();
        }
        // Frame steps are sums of float deltas; a tween within a micro-second of
        // its end has ended (so 12 frames of 1/60 s finish a 0.2 s tween).
        const double progress = t.duration <= 0 ? 1.0 : (t.elapsed - t.delay) / t.duration;
        // The micro-second margin is turned into progress: for 0.2 s it is 5e-6. The 1e-3 floor
        // avoids dividing by zero for a zero duration, which has progress 1 and completes on its
        // first step after the delay.
        if (progress >= 1.0 - 1e-6 / std::max(t.duration, 1e-3f)) {
            Complete(tweens_[i]);  // may append tweens: re-index afterwards
        } else {
            Apply(t, static_cast<float>(progress));
        }
    }
    updating_ = false;
    std::erase_if(tweens_, [](const Tween& t) { return t.done; });
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const ObjectLife* life = target->Life().get();
    int n = 0;
    // Indexed because completion callbacks may append and move the vector.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].done || tweens_[i].target.lock().get() != life) continue;
        ++n;
        if (complete)
            Complete(tweens_[i]);
        else
            tweens_[i].done = true;
    }
    // When called from a callback inside Update, erasing is left to the end of that update.
    if (!updating_) std::erase_if(tweens_, [](const Tween& t) { return t.done; });
    return n;
}

int TweenManager::Count(const Object* target) const {
    const ObjectLife* life = target ? target->Life().get() : nullptr;
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
        return !t.done && t.target.lock().get() == life;
    }));
}

int TweenManager::Count() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.done; }));
}

void TweenManager::Clear() {
    tweens_.clear();
}

}  // namespace engine
