#pragma once
// One hero card of the roster; its object is named by hero column ("character_1".."character_6").
// "Use" shows an unlocked hero with its piece bar, "Not" a locked one.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class CharacterManager;
namespace qm {
class GameObject;
class Slider;
class Text;
}  // namespace qm

class CharacterSelect : public qm::Component {
public:
    qm::Handle<CharacterManager> characterManager;
    qm::Handle<qm::GameObject> useObj;      // "Use"
    qm::Handle<qm::GameObject> notuseObj;   // "Not"
    qm::Handle<qm::Slider> slider;          // the slider inside "Use"
    qm::Handle<qm::GameObject> unCharge;    // slider child "UnCharge": pieces short
    qm::Handle<qm::Text> sliderTxt;
    qm::Handle<qm::GameObject> fullCharge;  // slider child "Full_Charge": a level-up is possible
    qm::Handle<qm::Text> fullSliderTxt;

    void OnCreate() override;
    void visit(qm::FieldVisitor& v) override;
};
