#pragma once
// Scene content: the icon, text and template name that go with one kind of status effect.
// No battle logic reads _prefabName; the HUD's effect icons would.
#include <string>

#include "abilities/StateEffectType.h"
#include "core/Sprite.h"
#include "engine/scene/FieldVisitor.h"

struct StateEffectInfo {
    StateEffectType _type = StateEffectType::None;
    Sprite _icon;
    std::string _explanation;
    std::string _prefabName;

    void visit(qm::FieldVisitor& v) {
        VisitStateEffectType(v, "_type", _type);
        v.Record("_icon", _icon);
        v.Field("_explanation", _explanation);
        v.Field("_prefabName", _prefabName);
    }
};
