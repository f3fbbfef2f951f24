/*
 * Checks how animation events are passed on from one sender to several receivers. Events enter
 * either by name through OnAnimationEvent or by calling the operation directly, and the recorders
 * write them to one shared journal. Because the journal is shared, it shows the order across
 * receivers as well as who was called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AniEventSender.h"
#include "support/TestWorld.h"

namespace {

// Writes "<name>:<event>" for every event it receives; may register another receiver from
// its attack handler.
class Recorder : public qm::Component, public IAniEventReceiver {
public:
    std::string label;
    // Has to be set before the first event, as Note uses it without a null check; MakeRecorder
    // does this.
    std::vector<std::string>* journal = nullptr;
    AniEventSender* sender = nullptr;
    IAniEventReceiver* addOnAttack = nullptr;

    void OnAniEvent_AttackBegin() override { Note("AttackBegin"); }
    void OnAniEvent_Attack() override {
        Note("Attack");
        // Runs while the sender is still delivering the attack, so the list of receivers grows in
        // the middle of that delivery.
        if (addOnAttack) sender->AddReceiver(addOnAttack);
    }
    void OnAniEvent_AttackEnd() override { Note("AttackEnd"); }
    void OnAniEvent_SkillBegin() override { Note("SkillBegin"); }
    void OnAniEvent_Skill() override { Note("Skill"); }
    void OnAniEvent_SkillEnd() override { Note("SkillEnd"); }

private:
    void Note(const char* event) { journal->push_back(label + ":" + event); }
};

class AniEventSenderTest : public qm::test::WorldTest {
protected:
    // The world is part of the base fixture, so it already exists when this initializer runs.
    AniEventSender& sender = world.CreateObject("Model").AddComponent<AniEventSender>();
    std::vector<std::string> journal;

    Recorder& MakeRecorder(const char* label) {
        Recorder& r = world.CreateObject(label).AddComponent<Recorder>();
        r.label = label;
        r.journal = &journal;
        r.sender = &sender;
        return r;
    }
};

TEST_F(AniEventSenderTest, EachAnimationEventReachesItsOperationOnEveryReceiverInOrder) {
    Recorder& actor = MakeRecorder("actor");
    Recorder& weapon = MakeRecorder("weapon");
    sender.AddReceiver(&actor);
    sender.AddReceiver(&weapon);
    const char* events[] = {"AttackBegin", "Attack", "AttackEnd", "SkillBegin", "Skill", "SkillEnd"};
    for (const char* event : events) {
        journal.clear();
        // The name is the prefix plus the operation, for example OnAniEvent_Skill, and must lead
        // to that one operation on both receivers.
        sender.OnAnimationEvent(std::string("OnAniEvent_") + event);
        EXPECT_EQ(journal, (std::vector<std::string>{std::string("actor:") + event, std::string("weapon:") + event}));
    }
    journal.clear();
    sender.OnAnimationEvent("OnAniEvent_WeaponOn");  // weapons call their own events; not relayed
    EXPECT_TRUE(journal.empty());
}

TEST_F(AniEventSenderTest, AReceiverRegisteredTwiceIsServedOnce) {
    Recorder& actor = MakeRecorder("actor");
    sender.AddReceiver(&actor);
    sender.AddReceiver(&actor);  // every rental registers again
    sender.OnAniEvent_AttackEnd();
    EXPECT_EQ(journal, std::vector<std::string>{"actor:AttackEnd"});
}

TEST_F(AniEventSenderTest, AReceiverAddedDuringDeliveryReceivesThatSameEvent) {
    Recorder& actor = MakeRecorder("actor");
    Recorder& weapon = MakeRecorder("weapon");
    actor.addOnAttack = &weapon;
    sender.AddReceiver(&actor);
    // The weapon is added behind the actor while the actor is being served, so the same delivery
    // still gets to it.
    sender.OnAniEvent_Attack();
    EXPECT_EQ(journal, (std::vector<std::string>{"actor:Attack", "weapon:Attack"}));
}

TEST_F(AniEventSenderTest, AReceiverDestroyedApartFromTheSenderIsSkipped) {
    Recorder& actor = MakeRecorder("actor");
    Recorder& weapon = MakeRecorder("weapon");
    sender.AddReceiver(&actor);
    sender.AddReceiver(&weapon);
    // Recorder has no code to unregister itself, so the sender must cope with a receiver that is
    // gone while the other stays served.
    world.DestroyImmediate(&weapon.gameObject());
    sender.OnAniEvent_Skill();
    EXPECT_EQ(journal, std::vector<std::string>{"actor:Skill"});
}

}  // namespace
