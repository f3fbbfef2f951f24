#pragma once
// What an animated model's events are relayed to (actors, weapons). The operation names are also
// the names of the events in the clips.
class IAniEventReceiver {
public:
    virtual void OnAniEvent_AttackBegin() = 0;
    virtual void OnAniEvent_Attack() = 0;
    virtual void OnAniEvent_AttackEnd() = 0;
    virtual void OnAniEvent_SkillBegin() = 0;
    virtual void OnAniEvent_Skill() = 0;
    virtual void OnAniEvent_SkillEnd() = 0;

protected:
    ~IAniEventReceiver() = default;
};
