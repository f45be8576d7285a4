/*
 * Runs a type's field list against a JSON object in either direction, and holds the conversions
 * for colours and references. DumpFields and LoadFields wrap the JSON and the RefCodec in a
 * visitor and pass it to `reflect`; each field the callback names comes back through Visit, which
 * lets the field's own codec do the work. Loading tolerates gaps and goes on after a bad value,
 * then compares the object's keys with the names it visited. References pass to the RefCodec,
 * except that a JSON null is settled here when reading.
 */
#include "engine/reflect/FieldCodec.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

class DumpVisitor final : public FieldVisitor {
public:
    DumpVisitor(nlohmann::json& out, RefCodec& refs) : out_(out), refs_(refs) {}

protected:
    void Visit(std::string_view name, FieldAccess& access) override {
        out_[std::string(name)] = access.Dump(refs_);
    }

private:
    nlohmann::json& out_;
    RefCodec& refs_;
};

class LoadVisitor final : public FieldVisitor {
public:
    LoadVisitor(const nlohmann::json& in, RefCodec& refs, std::string_view what)
        : in_(in), refs_(refs), what_(what) {}

    // Cleared by a bad value and never set again; the visit still goes on to the remaining fields,
    // so one load reports them together.
    bool ok = true;
    std::set<std::string, std::less<>> visited;

protected:
    void Visit(std::string_view name, FieldAccess& access) override {
        visited.emplace(name);
        auto it = in_.find(std::string(name));
        // A missing key is no error: the field keeps the value it had, so content need only list
        // what differs.
        if (it == in_.end()) return;
        if (!access.Load(*it, refs_)) {
            ok = false;
            Log::Errorf("[Content] {} {}.{}: cannot use value {}", refs_.Location(), what_, name,
                        it->dump());
        }
    }

private:
    const nlohmann::json& in_;
    RefCodec& refs_;
    std::string_view what_;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

nlohmann::json DumpFields(const std::function<void(FieldVisitor&)>& reflect, RefCodec& refs) {
    nlohmann::json out = nlohmann::json::object();
    DumpVisitor v(out, refs);
    reflect(v);
    return out;
}

bool LoadFields(const nlohmann::json& object, const std::function<void(FieldVisitor&)>& reflect,
                RefCodec& refs, std::string_view what,
                const std::vector<std::string_view>& ignoredKeys) {
    if (!object.is_object()) return false;
    LoadVisitor v(object, refs, what);
    reflect(v);
    // Must follow `reflect`, which fills `visited`. An unknown key only earns a warning and leaves
    // the result as it is.
    for (auto& [key, value] : object.items()) {
        if (v.visited.contains(key)) continue;
        if (std::find(ignoredKeys.begin(), ignoredKeys.end(), key) != ignoredKeys.end()) continue;
        Log::Warningf("[Content] {} {}: unknown field \"{}\"", refs.Location(), what, key);
    }
    return v.ok;
}

nlohmann::json FieldCodec<Color>::Dump(Color c, RefCodec&) {
    // Hex when it is exact (content colours are), else the floats, so a copy never drifts.
    auto exact = [](float f) { return f >= 0 && f <= 1 && std::lround(f * 255.0f) / 255.0f == f; };
    // 0.5 takes the float form: it rounds to 128, and 128/255 is not 0.5. So does a value outside
    // 0..1, which hex cannot hold.
    if (!exact(c.r) || !exact(c.g) || !exact(c.b) || !exact(c.a)) return {c.r, c.g, c.b, c.a};
    auto byte = [](float f) { return static_cast<int>(std::lround(Mathf::Clamp01(f) * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return std::string(buf);
}

bool FieldCodec<Color>::Load(const nlohmann::json& j, Color& c, RefCodec&) {
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        Color out{0, 0, 0, 1};
        float* channels[] = {&out.r, &out.g, &out.b, &out.a};
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Channels are read as they are, with no clamp to 0..1; `c` is untouched if one fails.
            if (!NumberAs(j[i], *channels[i])) return false;
        }
        c = out;
        return true;
    }
    if (!j.is_string()) return false;
    const std::string s = j.get<std::string>();
    if (s.empty() || s[0] != '#') return false;
    std::vector<int> digits;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const int d = HexDigit(s[i]);
        if (d < 0) return false;
        digits.push_back(d);
    }
    // Divides by 255 exactly as Dump's test does, so hex it wrote reads back to the same floats.
    // Needs i + 1 < digits.size(), which the length checks below ensure.
    auto pair = [&](std::size_t i) { return (digits[i] * 16 + digits[i + 1]) / 255.0f; };
    if (digits.size() == 3) {
        // Times 17 doubles a digit: 8 becomes 136, which is 0x88, and f becomes 255.
        c = {digits[0] * 17 / 255.0f, digits[1] * 17 / 255.0f, digits[2] * 17 / 255.0f, 1.0f};
    } else if (digits.size() == 6 || digits.size() == 8) {
        c = {pair(0), pair(2), pair(4), digits.size() == 8 ? pair(6) : 1.0f};
    } else {
        return false;
    }
    return true;
}

nlohmann::json FieldCodec<Handle<Node>>::Dump(const Handle<Node>& h, RefCodec& refs) {
    return refs.EncodeNode(h.Get());
}

bool FieldCodec<Handle<Node>>::Load(const nlohmann::json& j, Handle<Node>& h, RefCodec& refs) {
    // Assigned before the result is known: a reference that does not resolve leaves the handle
    // null and returns false.
    h = j.is_null() ? nullptr : refs.DecodeNode(j);
    return j.is_null() || static_cast<bool>(h);
}

namespace detail {
nlohmann::json EncodeNodeRef(RefCodec& refs, const Node* node) {
    return refs.EncodeNode(node);
}
Node* DecodeNodeRef(RefCodec& refs, const nlohmann::json& j) {
    return j.is_null() ? nullptr : refs.DecodeNode(j);
}
nlohmann::json EncodeComponentRef(RefCodec& refs, const Component* c) {
    return refs.EncodeComponent(c);
}
Component* DecodeComponentRef(RefCodec& refs, const nlohmann::json& j,
                              bool (*accept)(const Component*)) {
    return j.is_null() ? nullptr : refs.DecodeComponent(j, accept);
}
}  // namespace detail

}  // namespace engine
