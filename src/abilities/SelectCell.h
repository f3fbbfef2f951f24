#pragma once
// One level-up choice card: when the panel opens it draws a card number from the HUD's list of
// remaining numbers (taking it out, so the next card of the panel cannot draw it), shows that
// card's title and picture, and on a click hands its Ability to the HUD. The card's button is
// on the same object.
#include <string>

#include "abilities/Ability.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {
class Image;
class Text;
}  // namespace qm

class SelectCell : public qm::Component {
public:
    Ability _type = Ability::MAX;
    qm::Handle<qm::Text> _txtExplanation;
    qm::Handle<qm::Image> _imgBG;

    // Shown by a card that found no card number left; its click only resumes the battle.
    static constexpr const char* kNoCardText = "NO CARD LEFT";

    void visit(qm::FieldVisitor& v) override;

    void Init() { SetType(); }
    void SetType();
    // Takes `card` out of the remaining list and dresses the card for it; a number outside
    // 0..9 leaves the type and title as they were.
    void GetType(int card);
    void OnClickSelect() {}

    // Title and pick of card number `card` (0..9); false outside that range.
    static bool CardOf(int card, Ability& type, std::string& title);
};
