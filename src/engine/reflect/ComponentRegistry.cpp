/*
 * Looks up, stores and names component types for one process-wide registry. Both maps lead to the
 * same entries, and Add fills them together.
 */
#include "engine/reflect/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

ComponentRegistry& ComponentRegistry::Get() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second.get();
}

// The type must not be registered yet: emplace would not keep a second entry, and ref would
// dangle. Entries live on the heap, so the pointers in byName_ survive a rehash.
ComponentType& ComponentRegistry::Add(std::string name, std::type_index type,
                                      std::function<std::unique_ptr<Component>()> factory) {
    auto entry = std::make_unique<ComponentType>(ComponentType{name, type, std::move(factory), {}});
    ComponentType& ref = *entry;
    byType_.emplace(type, std::move(entry));
    byName_[name] = &ref;
    return ref;
}

// Turns game::ui::Panel into game.ui.Panel. If demangling fails, the raw type name is used. The
// buffer comes from malloc, hence free.
std::string ComponentRegistry::DemangledName(const std::type_info& info) {
    int status = 0;
    char* raw = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : info.name();
    std::free(raw);
    // C++ scopes read as the dotted names the game's log lines use.
    std::string dotted;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace engine
