#include "lobby/CursorLockHide.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(CursorLockHide);

void CursorLockHide::OnStart() { qm::Input::SetCursorVisible(false); }

// "Locked to the window" is the engine's Confined: the cursor stays inside it.
void CursorLockHide::Tick() { qm::Input::SetCursorLockMode(qm::CursorLockMode::Confined); }
