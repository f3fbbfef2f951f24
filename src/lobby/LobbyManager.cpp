/*
 * Registers the component and exposes its one reference; past clearing the flag at creation, its
 * other methods have empty bodies.
 */
#include "lobby/LobbyManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"

QM_REGISTER_COMPONENT(LobbyManager);

void LobbyManager::visit(qm::FieldVisitor& v) { v.Ref("setUp", setUp); }

void LobbyManager::OnCreate() { onSetUp = false; }

void LobbyManager::SetUp() {}

void LobbyManager::OnApplicationQuit() {}
