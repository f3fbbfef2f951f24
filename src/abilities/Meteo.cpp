/*
 * Binds the runner, then asks for its own removal while still beginning.
 */
#include "abilities/Meteo.h"

#include "abilities/StateEffectManager.h"

void Meteo::BeginEffect() {
    BindRunner();
    if (StateEffectManager* manager = StateEffectManager::Instance()) manager->OnEndEffect(Target(), this);
}
