#pragma once
// The lobby's message line: refusals and failures of player actions are shown here and written
// to the log, so the player learns why a press did nothing. At on-start it also reports a save
// file the game cannot use (DBManager::SaveProblem), before the player tries anything.
#include <string>

#include "core/MonoSingleton.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Handle.h"

namespace qm {
class GameObject;
class Text;
}  // namespace qm

class LobbyNotice : public MonoSingleton<LobbyNotice> {
public:
    qm::Handle<qm::GameObject> _panel;  // shown while a message is up
    qm::Handle<qm::Text> _txtNotice;
    float _showSeconds = 3.f;

    // Logs `message` (a warning, or an error when `error`) and shows it on the lobby's message
    // line when there is one. The last message is kept for tests and tools.
    static void Show(const std::string& message, bool error = false);
    static inline std::string lastMessage;

    void OnStart() override;
    void visit(qm::FieldVisitor& v) override;

private:
    qm::Routine HideLater(float seconds);
    qm::RoutineHandle hide_;
};
