#pragma once
// The battle scene's second HUD singleton. It carries nothing yet; scene content and later
// screens find it by type.
#include "core/MonoSingleton.h"

class MNInGameUI : public MonoSingleton<MNInGameUI> {};
