#pragma once
// The block game's remotely configured values: which spawn profile normal
// games and the daily challenge use.

#include <map>
#include <string>

#include "framework/Singleton.h"

class BlockZoltGameManager : public StandardModule::Singleton<BlockZoltGameManager> {
public:
    int blockShapeInfo = 0;
    int dailyChallengeBlockShapeInfo = 2;
    int adventureBlockShapeInfo = 2;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("blockShapeInfo", blockShapeInfo);
        v.Field("dailyChallengeBlockShapeInfo", dailyChallengeBlockShapeInfo);
        v.Field("adventureBlockShapeInfo", adventureBlockShapeInfo);
    }

    /// Adds the three keys with the current values to the remote defaults.
    void SetUpFirebaseRemoteConfigDefaultValues(std::map<std::string, long long>& defaults) const {
        defaults["blockShapeInfo"] = blockShapeInfo;
        defaults["dailyChallengeBlockShapeInfo"] = dailyChallengeBlockShapeInfo;
        defaults["adventureBlockShapeInfo"] = adventureBlockShapeInfo;
    }
};
