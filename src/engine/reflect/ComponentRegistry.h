/*
 * Maps component types to factories and text-bound handlers. Register and TypeOf both find or
 * create the entry for a C++ type; Register also sets its name and returns a builder, whose
 * Handler calls wrap member functions so that they can be called with a Component and a string.
 * The maps have no lock, so registration must not overlap with other use.
 */
#pragma once
// Every component type the content may name: its name, how to make one, and
// the handlers that buttons may bind to by name. Types used only from code
// are registered on first use under their C++ name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Component;

/// A bindable handler; `argument` is the binding's text argument (may be empty).
using ComponentHandler = std::function<void(Component&, const std::string& argument)>;

struct ComponentType {
    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> factory;
    std::map<std::string, ComponentHandler, std::less<>> handlers;
};

template <class T>
class ComponentTypeBuilder;

class ComponentRegistry {
public:
    static ComponentRegistry& Get();

    /// Registers T under `name` (idempotent for the same pair). Returns a
    /// builder for its bindable handlers.
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name);

    // Creates the entry under the demangled name if T has none. A later Register<T> renames that
    // same entry, so references returned here stay valid.
    template <class T>
    const ComponentType& TypeOf() {
        if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
        return Add(DemangledName(typeid(T)), typeid(T),
                   [] { return std::unique_ptr<Component>(new T()); });
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;

    static std::string DemangledName(const std::type_info& info);

private:
    ComponentType& Add(std::string name, std::type_index type,
                       std::function<std::unique_ptr<Component>()> factory);

    // Owns the entries; byName_ only points into them, so a rename must update both the entry and
    // byName_.
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> byType_;
    std::map<std::string, ComponentType*, std::less<>> byName_;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& type) : type_(type) {}

    // The wrapper ignores the text argument. Its cast is unchecked, so the component passed in
    // must be a T. Adding a name again replaces the earlier handler.
    ComponentTypeBuilder& Handler(std::string name, void (T::*method)()) {
        type_.handlers[std::move(name)] = [method](Component& c, const std::string&) {
            (static_cast<T&>(c).*method)();
        };
        return *this;
    }
    // Arg may be a reference: const std::string& becomes std::string for Convert, and the
    // temporary lives until the call returns.
    template <class Arg>
    ComponentTypeBuilder& Handler(std::string name, void (T::*method)(Arg)) {
        using A = std::remove_cvref_t<Arg>;
        type_.handlers[std::move(name)] = [method](Component& c, const std::string& arg) {
            (static_cast<T&>(c).*method)(Convert<A>(arg));
        };
        return *this;
    }

private:
    // Empty text gives 0 for numbers and enums, and "12" gives 12. Text that does not start with a
    // number makes stoll or stod throw, which reaches the handler's caller. bool is tested before
    // the integral case because it is an integral type too; text other than "true" or "1" is
    // false.
    template <class A>
    static A Convert(const std::string& s) {
        if constexpr (std::is_same_v<A, std::string>)
            return s;
        else if constexpr (std::is_same_v<A, bool>)
            return s == "true" || s == "1";
        else if constexpr (std::is_integral_v<A>)
            return static_cast<A>(std::stoll(s.empty() ? "0" : s));
        else if constexpr (std::is_floating_point_v<A>)
            return static_cast<A>(std::stod(s.empty() ? "0" : s));
        else if constexpr (std::is_enum_v<A>)
            return static_cast<A>(std::stoll(s.empty() ? "0" : s));
        else
            static_assert(sizeof(A) == 0, "unsupported handler argument type");
    }
    ComponentType& type_;
};

template <class T>
ComponentTypeBuilder<T> ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    // A known type keeps its entry and handlers and only changes its name, with the old key
    // removed from byName_ before the name is overwritten.
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) {
        if (it->second->name != name) {
            byName_.erase(it->second->name);
            it->second->name = name;
            byName_[name] = it->second.get();
        }
        return ComponentTypeBuilder<T>(*it->second);
    }
    return ComponentTypeBuilder<T>(
        Add(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); }));
}

}  // namespace engine
