/*
 * Show is the static way in: it logs and records the message first, so both happen even with no
 * notice object in the scene. With one, it fills the text, raises the panel and starts a timed
 * routine that lowers it again.
 */
#include "lobby/LobbyNotice.h"

#include "data/DBManager.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

QM_REGISTER_COMPONENT(LobbyNotice);

void LobbyNotice::visit(qm::FieldVisitor& v) {
    v.Ref("_panel", _panel);
    v.Ref("_txtNotice", _txtNotice);
    v.Field("_showSeconds", _showSeconds);
}

void LobbyNotice::Show(const std::string& message, bool error) {
    if (error) qm::Log::Error(message);
    else qm::Log::Warning(message);
    lastMessage = message;
    LobbyNotice* notice = Instance();
    if (!notice) return;
    if (notice->_txtNotice) notice->_txtNotice->text = message;
    if (notice->_panel) notice->_panel->SetActive(true);
    // Stops the previous timer, which would otherwise cut the new message short: with 3 seconds
    // each, a message at 0 s followed by one at 2 s would vanish at 3 s instead of 5 s.
    notice->StopRoutine(notice->hide_);
    // A save that cannot be used stays on screen: every action would be refused.
    const DBManager* db = DBManager::main.Get();
    if (!db || db->SaveProblem().empty()) notice->hide_ = notice->StartRoutine(notice->HideLater(notice->_showSeconds));
}

void LobbyNotice::OnStart() {
    // Hidden before the checks, because Show may raise the panel again.
    if (_panel) _panel->SetActive(false);
    const DBManager* db = DBManager::main.Get();
    if (!db) Show("No save database: progress cannot be shown or saved.", true);
    else if (!db->SaveProblem().empty())
        Show("Your save file cannot be used (" + db->SaveProblem() +
                 "). It was left untouched; shop, level-ups and talents are off.",
             true);
}

qm::Routine LobbyNotice::HideLater(float seconds) {
    co_await qm::Wait(seconds);
    if (_panel) _panel->SetActive(false);
}
