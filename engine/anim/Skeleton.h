#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class TypeBuilder;
class TypeRegistry;

// A part that hangs on a bone: each skinning puts it where its bone is, turned as it is.
struct SkinnedPart {
    Ref<GameObject> part;
    int bone = 0;  // index into the skeleton's bones
    static void Describe(TypeBuilder& t);
};

// The stand-in for a skinned mesh over our skeleton of transforms: a root bone, the bones (by
// the names of their objects) and the parts that follow them. Bones may be swapped for those
// of another skeleton (BoneMerge), after which the parts follow that one. Skinning moves only
// what is drawn, so it is skipped in a world that shows no presentation.
class Skeleton : public Component {
public:
    static void Describe(TypeBuilder& t);

    void OnStart() override;
    void OnLateUpdate() override;

    // Places every part at its bone; a part whose bone index is out of range stays put.
    void Skin();

    GameObject* rootBone() const { return _rootBone.get(); }
    void SetRootBone(GameObject* bone) { _rootBone = bone; }
    const std::vector<Ref<GameObject>>& bones() const { return _bones; }
    void SetBones(std::vector<Ref<GameObject>> bones) { _bones = std::move(bones); }
    const std::vector<SkinnedPart>& parts() const { return _parts; }
    void AddPart(GameObject* part, int bone) { _parts.push_back({part, bone}); }

private:
    Ref<GameObject> _rootBone;
    std::vector<Ref<GameObject>> _bones;
    std::vector<SkinnedPart> _parts;
    bool _draws = false;
};

void RegisterSkeletonTypes(TypeRegistry& registry);

}  // namespace engine
