#pragma once
// A key or jewel dropped by a dying monster. Every tick it flies at 10 units per second toward
// whichever hero is the main hero at that moment and, within 1 unit, adds one to the wave
// director's key or jewel count and goes back to EffectPool. Its effect lifetime still runs:
// a drop whose template duration runs out first is returned uncollected (use -1 to keep it).
#include "core/VfxEffect.h"
#include "units/CurrenyType.h"

class Actor;

class CurrencyGet : public VfxEffect {
public:
    CurrenyType _type = CurrenyType::Key;

    void visit(qm::FieldVisitor& v) override;
    void Tick() override;
    virtual void Follow(Actor* actor);
};
