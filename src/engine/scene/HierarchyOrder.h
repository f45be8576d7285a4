#pragma once
// Draw order of nodes: scenes in load order (survivors' scene last), then a
// pre-order walk of each scene. A node later in this order is drawn on top.

#include <vector>

namespace engine {

class Node;

/// Lexicographic key of a node's place in the draw order.
std::vector<int> HierarchyKey(const Node* node);
/// True when `a` is drawn after (on top of) `b`.
bool DrawnAfter(const Node* a, const Node* b);

}  // namespace engine
