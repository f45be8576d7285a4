/*
 * Gathers tagged nodes by walking each loaded root depth first, parents before children, skipping
 * the whole subtree of an inactive or dying node.
 */
#include "engine/scene/Find.h"

namespace engine {
namespace {
void Collect(Node* n, std::string_view tag, std::vector<Node*>& out) {
    if (!n->ActiveInHierarchy() || n->IsPendingDestroy()) return;
    if (n->tag == tag) out.push_back(n);
    for (auto& c : n->Children()) Collect(c.get(), tag, out);
}
}  // namespace

std::vector<Node*> FindNodesWithTag(std::string_view tag) {
    std::vector<Node*> out;
    ForEachLoadedRoot([&](Node* r) { Collect(r, tag, out); });
    return out;
}

}  // namespace engine
