/*
 * Keeps a node across scene loads, after checking its tag and uniqueness if destroyDuplicates is
 * set.
 */
#include "framework/DDOL.h"

#include "engine/core/Log.h"
#include "engine/scene/Find.h"

void DDOL::Start() {
    engine::Node* node = GetNode();
    if (destroyDuplicates) {
        if (ddolTag.empty()) {
            engine::Log::Error("Forgot to define DDOL tag for " + node->name + "!");
            return;
        }
        if (node->tag != ddolTag) {
            engine::Log::Error("Forgot to tag " + node->name + " with " + ddolTag + "!");
            return;
        }
        // This node carries the tag itself, so a count of 1 means no duplicate.
        if (engine::FindNodesWithTag(ddolTag).size() > 1) {
            engine::Destroy(node);
            return;
        }
    }
    engine::DontDestroyOnLoad(node);
}
