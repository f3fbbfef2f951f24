/*
 * Starts the social SDK and leaves the scene change to its completion callback, which AwaitSdk
 * pumps one frame later; an already initialised SDK loads no scene.
 */
#include "lobby/SocialInit.h"

#include "engine/content/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "lobby/LocalSocialSdk.h"

QM_REGISTER_COMPONENT(SocialInit);

void SocialInit::OnStart() {
    if (LocalSocialSdk::IsInitialized()) {
        LocalSocialSdk::ActivateApp();
        return;
    }
    LocalSocialSdk::Init([] {
        LocalSocialSdk::ActivateApp();
        qm::SceneManager::LoadScene("Lobby");
    });
    StartRoutine(AwaitSdk());
}

qm::Routine SocialInit::AwaitSdk() {
    co_await qm::NextFrame();
    LocalSocialSdk::Pump();
}
