#pragma once
// The lobby's start button: fade to black, then load the battle in the background behind the
// loading panel. The load's progress stops at 0.9 while activation is held back, so the eased
// percentage reaches 90 after a second and 100 after another, and only then the battle shows.
#include <memory>
#include <string>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace qm

class SceneChange : public qm::Component {
public:
    qm::Handle<qm::CanvasGroup> _imgFade;
    qm::Handle<qm::GameObject> Loading;
    qm::Handle<qm::Text> Loading_text;  // declared; not used
    float _fadeDuration = 0.5f;

    void visit(qm::FieldVisitor& v) override;
    void OnClickStartGame();
    void ResposeStartGame(bool result);
    qm::Routine LoadScene(std::string sceneName);

    // The eased percentage of the running load (not displayed; tests read it).
    float Percentage() const { return percentage_; }
    static float Interpolate(float a, float b, float t);

private:
    float percentage_ = 0.f;
    bool started_ = false;  // a second press during the fade starts nothing
};
