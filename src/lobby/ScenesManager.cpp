/*
 * Registers both click handlers as scene actions; the battle is loaded additively, so the scene
 * with the button stays loaded beside it.
 */
#include "lobby/ScenesManager.h"

#include "engine/content/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/SceneAction.h"

QM_REGISTER_COMPONENT(ScenesManager);
QM_REGISTER_SCENE_ACTION(ScenesManager, ClickPlay);
QM_REGISTER_SCENE_ACTION(ScenesManager, ClickTitle);

void ScenesManager::ClickPlay() { qm::SceneManager::LoadScene("SampleScene 1", qm::LoadSceneMode::Additive); }

void ScenesManager::ClickTitle() {}
