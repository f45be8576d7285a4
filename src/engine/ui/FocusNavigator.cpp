/*
 * Moves a key-driven focus among the controls of the topmost panel and keeps a ring round it. In
 * HandleKey the panel's key handler may take the key, a cancel command is served next, and
 * otherwise Resolve settles which target has the focus before Move or the control's OnSubmit acts.
 * Targets are gathered afresh for each key and each ring placement, so a step works on the current
 * layout. At the end of the frame PlaceRing resolves the focus again and sets ringShown, which the
 * next key reads to choose between showing the ring and acting.
 */
#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/Application.h"
#include "engine/input/HitArea.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/FocusScope.h"

namespace engine {
namespace {

// Kept in the order of enabling: a navigator that is disabled and enabled again goes to the back.
// Entries are handles, so a dead one can be recognised and dropped.
std::vector<Handle<FocusNavigator>>& EnabledNavigators() {
    static std::vector<Handle<FocusNavigator>> navigators;
    return navigators;
}

// A node counts as within itself; a null node is within nothing.
bool IsWithin(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->Parent())
        if (n == ancestor) return true;
    return false;
}

bool IsDirection(NavCommand command) {
    return command == NavCommand::Up || command == NavCommand::Down ||
           command == NavCommand::Left || command == NavCommand::Right;
}

// None for anything but a direction. As steppedBy_ starts as None, no arrow can match it before
// the first step.
NavCommand Opposite(NavCommand command) {
    switch (command) {
        case NavCommand::Up:
            return NavCommand::Down;
        case NavCommand::Down:
            return NavCommand::Up;
        case NavCommand::Left:
            return NavCommand::Right;
        case NavCommand::Right:
            return NavCommand::Left;
        default:
            return NavCommand::None;
    }
}

/// How a target lies from `from` seen along `direction`.
struct Bearing {
    bool ahead = false;   // its centre, and its far edge, lie further that way
    bool inLine = false;  // it overlaps `from` across the direction
    float gap = 0;        // edge to edge along the direction, 0 when they overlap
    float across = 0;     // centre to centre across the direction
    float acrossGap = 0;  // edge to edge across the direction, 0 when they overlap
};

// For a step right from x 0..10, a target at 15..25 is ahead with gap 5. For a step left both
// intervals are negated and swapped, so 0..10 becomes -10..0 and -25..-15 becomes 15..25, and the
// same comparisons serve all four directions.
Bearing BearingOf(const Rect& from, const Rect& to, Vector2 direction) {
    const bool horizontal = direction.x != 0;
    const float sign = horizontal ? direction.x : direction.y;
    // Along and across as one-dimensional intervals, the direction made positive.
    auto along = [&](const Rect& r) {
        const float lo = horizontal ? r.xMin() : r.yMin(), hi = horizontal ? r.xMax() : r.yMax();
        return sign > 0 ? std::pair{lo, hi} : std::pair{-hi, -lo};
    };
    auto crosswise = [&](const Rect& r) {
        return horizontal ? std::pair{r.yMin(), r.yMax()} : std::pair{r.xMin(), r.xMax()};
    };
    const auto [fromLo, fromHi] = along(from);
    const auto [toLo, toHi] = along(to);
    const auto [fromA, fromB] = crosswise(from);
    const auto [toA, toB] = crosswise(to);
    // Scaled to the longer side of `from`, so a side of 10 gives 0.01; the inner floor keeps it
    // above zero for an empty rectangle.
    const float tolerance = 1e-3f * std::max({fromHi - fromLo, fromB - fromA, 1e-3f});
    Bearing b;
    // Both tests are needed: from 0..100, a control at 60..90 has its centre further on (75
    // against 50) but ends sooner, so it is not ahead.
    b.ahead = (toLo + toHi) / 2 > (fromLo + fromHi) / 2 + tolerance && toHi > fromHi + tolerance;
    b.gap = std::max(0.0f, toLo - fromHi);
    // Must exceed the tolerance, so rectangles that merely touch along an edge are not in line.
    b.inLine = std::min(fromB, toB) - std::max(fromA, toA) > tolerance;
    b.across = std::fabs((toA + toB) / 2 - (fromA + fromB) / 2);
    b.acrossGap = std::max({0.0f, toA - fromB, fromA - toB});
    return b;
}

}  // namespace

void FocusNavigator::Reflect(FieldVisitor& v) {
    v.Field("root", root);
    v.Field("ring", ring);
    v.Field("raycastMask", raycastMask);
    v.Field("focused", focused);
    v.Field("ringShown", ringShown);
}

FocusNavigator* FocusNavigator::current() {
    auto& list = EnabledNavigators();
    // Dead handles go first, so front() is a live navigator whenever the list is not empty.
    std::erase_if(list, [](const Handle<FocusNavigator>& h) { return !h; });
    return list.empty() ? nullptr : list.front().Get();
}

void FocusNavigator::OnEnable() {
    EnabledNavigators().push_back(Handle<FocusNavigator>(this));
    // After the tweens of the frame, so the ring sits where its control is drawn.
    Handle<FocusNavigator> self(this);
    // Captures a handle instead of `this`, so the hook does nothing if it runs after the navigator
    // is gone.
    hook_ = Application::Current().AddEndOfFrameHook([self] {
        if (FocusNavigator* navigator = self.Get()) navigator->PlaceRing();
    });
}

void FocusNavigator::OnDisable() {
    std::erase_if(EnabledNavigators(),
                  [this](const Handle<FocusNavigator>& h) { return !h || h.Get() == this; });
    // The application may already be gone at shutdown, hence the HasCurrent test; a hook_ of 0
    // means none is registered.
    if (hook_ != 0 && Application::HasCurrent()) Application::Current().RemoveEndOfFrameHook(hook_);
    hook_ = 0;
    if (FocusRing* r = ring.Get()) r->Hide();
    ringShown = false;
}

IKeyHandler* FocusNavigator::KeyHandlerOf(const Node* panel) const {
    for (IKeyHandler* handler : panel->GetComponentsInChildren<IKeyHandler>()) {
        // The interface is not itself a Component, so the cast crosses to the component side to
        // ask whether it is enabled.
        const auto* component = dynamic_cast<const Component*>(handler);
        if (component && component->IsActiveAndEnabled()) return handler;
    }
    return nullptr;
}

FocusScope* FocusNavigator::ScopeOf(const Node* panel) {
    FocusScope* scope = panel->GetComponent<FocusScope>();
    return scope && scope->IsActiveAndEnabled() ? scope : nullptr;
}

std::vector<FocusNavigator::Target> FocusNavigator::TargetsOf(const Node* panel) const {
    std::vector<Target> targets;
    if (!panel || !panel->ActiveInHierarchy()) return targets;
    for (IFocusable* control : panel->GetComponentsInChildren<IFocusable>()) {
        const auto* component = dynamic_cast<const Component*>(control);
        if (!component || !control->CanFocus()) continue;
        const Rect rect = control->FocusRect();
        // Probing the centre finds what a pointer would hit there. A hit on the control's own node
        // or a descendant, such as a label with its own hit area, counts for the control; a hit
        // elsewhere means it is covered and leaves it out.
        const HitArea* hit = HitArea::Probe(rect.center(), raycastMask);
        if (!hit || !IsWithin(hit->GetNode(), component->GetNode())) continue;
        targets.push_back({component->GetNode(), control, rect});
    }
    return targets;
}

Node* FocusNavigator::ActivePanel() const {
    const Node* top = root.Get();
    if (!top) return nullptr;
    const auto& panels = top->Children();
    // Goes backwards because later children lie on top. A shown panel with neither key handler nor
    // target is passed over, so the one beneath it keeps the keys.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it) {
        Node* panel = it->get();
        if (!panel->ActiveInHierarchy()) continue;
        if (KeyHandlerOf(panel) || !TargetsOf(panel).empty()) return panel;
    }
    return nullptr;
}

int FocusNavigator::Nearest(const Rect& from, Vector2 direction, const std::vector<Rect>& targets) {
    int best = -1;
    Bearing bestBearing;
    // Strict comparisons let the earlier target win a tie. Off the line, gap 3 with acrossGap 1
    // scores 9 + 4 = 13 and beats gap 1 with acrossGap 2, which scores 1 + 16 = 17.
    auto better = [](const Bearing& a, const Bearing& b) {
        if (a.inLine != b.inLine) return a.inLine;
        constexpr float kSame = 1e-4f;
        if (a.inLine) {
            if (std::fabs(a.gap - b.gap) > kSame) return a.gap < b.gap;
            return a.across < b.across - kSame;
        }
        // Off the line, what is near both ways counts: a step across weighs twice a step along.
        const float da = a.gap * a.gap + 4 * a.acrossGap * a.acrossGap;
        const float db = b.gap * b.gap + 4 * b.acrossGap * b.acrossGap;
        if (std::fabs(da - db) > kSame * kSame) return da < db;
        return a.across < b.across - kSame;
    };
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const Bearing b = BearingOf(from, targets[i], direction);
        if (!b.ahead) continue;
        if (best < 0 || better(b, bestBearing)) {
            best = static_cast<int>(i);
            bestBearing = b;
        }
    }
    return best;
}

int FocusNavigator::FirstInReadingOrder(const std::vector<Rect>& targets) {
    int best = -1;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        if (best < 0) {
            best = 0;
            continue;
        }
        const Rect& a = targets[i];
        const Rect& b = targets[static_cast<std::size_t>(best)];
        // Tops this close count as one row: with heights of 1, tops at 5.0 and 5.0005 differ by
        // less than 0.001, so the left edge decides.
        const float tolerance = 1e-3f * std::max(a.height, b.height);
        if (a.yMax() > b.yMax() + tolerance ||
            (std::fabs(a.yMax() - b.yMax()) <= tolerance && a.xMin() < b.xMin() - tolerance))
            best = static_cast<int>(i);
    }
    return best;
}

// `had` is only compared with the targets' nodes. Once a player's choice stops being a target, the
// default replaces it in memory and the chosen mark is cleared, so it does not come back by
// itself.
Node* FocusNavigator::Resolve(Node* panel, const std::vector<Target>& targets) {
    auto isTarget = [&](const Node* node) {
        return node && std::any_of(targets.begin(), targets.end(),
                                   [node](const Target& t) { return t.node == node; });
    };
    Memory& memory = MemoryOf(panel);
    Node* had = memory.focus.Get();
    if (memory.chosen && isTarget(had)) {
        focused = had;
        return had;
    }
    Node* chosen = nullptr;
    if (FocusScope* scope = ScopeOf(panel))
        for (const Handle<Node>& preferred : scope->preferred)
            if (isTarget(preferred.Get())) {
                chosen = preferred.Get();
                break;
            }
    if (!chosen && isTarget(had)) chosen = had;
    if (!chosen && !targets.empty()) {
        std::vector<Rect> rects;
        for (const Target& t : targets) rects.push_back(t.rect);
        chosen = targets[static_cast<std::size_t>(FirstInReadingOrder(rects))].node;
    }
    SetFocus(panel, chosen, false);
    return chosen;
}

// The reference points into remembered_, so it holds only until a call for another panel adds an
// entry. Records of destroyed panels are dropped just before one is added.
FocusNavigator::Memory& FocusNavigator::MemoryOf(Node* panel) {
    for (Memory& m : remembered_)
        if (m.panel.Get() == panel) return m;
    std::erase_if(remembered_, [](const Memory& m) { return !m.panel; });
    remembered_.push_back({Handle<Node>(panel), Handle<Node>(), false});
    return remembered_.back();
}

void FocusNavigator::SetFocus(Node* panel, Node* node, bool chosen) {
    focused = node;
    if (!panel) return;
    Memory& memory = MemoryOf(panel);
    memory.focus = node;
    // A null focus is never marked as the player's choice, so Resolve stays free to pick a
    // default.
    memory.chosen = chosen && node;
}

bool FocusNavigator::Focus(Node* node) {
    Node* panel = ActivePanel();
    if (!panel || !node) return false;
    const std::vector<Target> targets = TargetsOf(panel);
    for (const Target& t : targets)
        if (t.node == node) {
            SetFocus(panel, node, true);
            return true;
        }
    return false;
}

void FocusNavigator::HandleKey(const InputEvent& event) {
    Node* panel = ActivePanel();
    if (!panel) return;
    if (IKeyHandler* handler = KeyHandlerOf(panel); handler && handler->OnKeyDown(event)) return;
    const NavCommand command = NavCommandOf(event);
    // Key repeat may move the focus but must not press or cancel again while a key is held.
    if (command == NavCommand::None || (event.repeat && !IsDirection(command))) return;
    // Comes before Resolve and the ring check, so Back works at once, even with no target or with
    // the ring hidden.
    if (command == NavCommand::Cancel) return Cancel(panel);
    const std::vector<Target> targets = TargetsOf(panel);
    Node* current = Resolve(panel, targets);
    if (!current) return;
    // Sets the flag at once, so a second key in the same frame already acts.
    if (!ringShown) {
        // The player comes from the pointer: first show where the keys are.
        ringShown = true;
        return;
    }
    if (IsDirection(command)) return Move(panel, command, targets);
    for (const Target& t : targets)
        if (t.node == current) {
            if (FocusRing* r = ring.Get()) r->Pulse();
            // Returns straight after this call: a click can run code that changes the tree, and
            // the pointers in `targets` are not to be used after it.
            t.control->OnSubmit();
            return;
        }
}

void FocusNavigator::Move(Node* panel, NavCommand command, const std::vector<Target>& targets) {
    const Vector2 direction = NavDirection(command);
    Rect from{};
    std::vector<Rect> rects;
    int back = -1;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        rects.push_back(targets[i].rect);
        if (targets[i].node == focused.Get()) from = targets[i].rect;
        if (targets[i].node == cameFrom_.Get()) back = static_cast<int>(i);
    }
    // Stepping right from A to B and then left returns to A even if another control is nearer,
    // provided A is still a target and still lies that way.
    int next = Nearest(from, direction, rects);
    // Straight back the way the last step came, to where it came from.
    const bool returning = back >= 0 && steppedTo_.Get() == focused.Get() &&
                           command == Opposite(steppedBy_) &&
                           BearingOf(from, rects[static_cast<std::size_t>(back)], direction).ahead;
    if (returning) next = back;
    if (next < 0) return;
    // Must be read before SetFocus below overwrites `focused`.
    cameFrom_ = focused;
    steppedTo_ = targets[static_cast<std::size_t>(next)].node;
    steppedBy_ = command;
    SetFocus(panel, targets[static_cast<std::size_t>(next)].node, true);
}

void FocusNavigator::Cancel(Node* panel) {
    FocusScope* scope = ScopeOf(panel);
    Button* button = scope ? scope->cancelButton.Get() : nullptr;
    // As the button itself would: not before it can be pressed.
    if (button && button->CanFocus()) button->OnSubmit();
}

void FocusNavigator::PlaceRing() {
    FocusRing* r = ring.Get();
    Node* panel = Input::KeysInUse() ? ActivePanel() : nullptr;
    IKeyHandler* handler = panel ? KeyHandlerOf(panel) : nullptr;
    Node* node = nullptr;
    Rect rect{};
    // With no panel, or a handler that shows the focus itself, `node` stays null and the ring
    // hides.
    if (panel && !(handler && handler->ShowsKeyFocus())) {
        const std::vector<Target> targets = TargetsOf(panel);
        node = Resolve(panel, targets);
        for (const Target& t : targets)
            if (t.node == node) rect = t.rect;
    }
    // Set even without a ring object, since HandleKey depends on it.
    ringShown = node != nullptr;
    if (!r) return;
    if (ringShown)
        r->Show(node, rect);
    else
        r->Hide();
}

// Takes all four corners because under rotation any of them can be the extreme one: a square from
// -1 to 1 turned by 45 degrees gives a box about 2.83 wide.
Rect WorldBounds(const Node& node, const Rect& local) {
    const RectTransform& t = node.transform;
    const Vector2 corners[4] = {
        t.TransformPoint({local.xMin(), local.yMin()}),
        t.TransformPoint({local.xMax(), local.yMin()}),
        t.TransformPoint({local.xMax(), local.yMax()}),
        t.TransformPoint({local.xMin(), local.yMax()}),
    };
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
