/*
 * Registers MNInGameUI as a component and adds no behaviour.
 */
#include "battle/MNInGameUI.h"

#include "engine/scene/ComponentRegistry.h"

QM_REGISTER_COMPONENT(MNInGameUI);
