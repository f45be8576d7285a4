#pragma once
// The one list of a type's serialisable fields. A component or record writes
//   void Reflect(engine::FieldVisitor& v) override { v.Field("rowSize", rowSize); ... }
// and that list serves loading from content JSON, copying on Instantiate and
// dumping for debugging. Values pass through JSON; references to nodes and
// components are encoded by the visitor's RefCodec (paths for content and
// dumps, identities for copies, so Instantiate can remap them to the clones).

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Node;
class Component;

/// Turns references into JSON and back; the visitor decides the encoding.
class RefCodec {
public:
    virtual ~RefCodec() = default;
    virtual nlohmann::json EncodeNode(const Node* node) = 0;
    virtual nlohmann::json EncodeComponent(const Component* component) = 0;
    /// Null when the reference is empty or cannot be resolved (the codec logs why).
    virtual Node* DecodeNode(const nlohmann::json& value) = 0;
    /// Returns a component of the node or identity the value names that passes `accept`.
    virtual Component* DecodeComponent(const nlohmann::json& value,
                                       bool (*accept)(const Component*)) = 0;
    /// Where a bad value was found, for log lines ("Main: /Canvas/Board BoardGenerator").
    virtual std::string_view Location() const = 0;
};

/// Type-erased access to one field.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    virtual nlohmann::json Dump(RefCodec& refs) const = 0;
    /// False when the value has the wrong shape; the field then keeps its value.
    virtual bool Load(const nlohmann::json& value, RefCodec& refs) = 0;
};

template <class T>
class TypedFieldAccess;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void Field(std::string_view name, T& value);

protected:
    virtual void Visit(std::string_view name, FieldAccess& access) = 0;
};

}  // namespace engine

#include "engine/reflect/FieldCodec.h"

namespace engine {

template <class T>
class TypedFieldAccess final : public FieldAccess {
public:
    explicit TypedFieldAccess(T& v) : value_(v) {}
    nlohmann::json Dump(RefCodec& refs) const override { return FieldCodec<T>::Dump(value_, refs); }
    bool Load(const nlohmann::json& value, RefCodec& refs) override {
        return FieldCodec<T>::Load(value, value_, refs);
    }

private:
    T& value_;
};

template <class T>
void FieldVisitor::Field(std::string_view name, T& value) {
    TypedFieldAccess<T> access(value);
    Visit(name, access);
}

}  // namespace engine
