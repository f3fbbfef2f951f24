#pragma once
// The result popup: at the end of a battle it shows the last wave reached and the rewards — gold
// by the waves reached, scaled by hero 1's gold multiplier, and the keys and jewels picked up —
// and pays them into the save database. The payment is one transaction and happens once per
// popup: opened again, it pays nothing more; a failing save (missing, read-only, corrupt) pays
// nothing at all and says so on the popup and in the log.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace qm {
class GameObject;
class Text;
}  // namespace qm

class Popup_Result : public qm::Component {
public:
    std::vector<qm::Handle<qm::GameObject>> _goReward;  // [0] key line, [2] jewel line; [1] not touched
    qm::Handle<qm::Text> _txtWave;
    int _wave = 0;
    qm::Handle<qm::Text> _gold;
    qm::Handle<qm::Text> _key;
    qm::Handle<qm::Text> _jewel;
    qm::Handle<qm::Text> _txtError;  // empty unless the rewards could not be saved

    // The popup's own text when the save failed; the log line gives the reason.
    static constexpr const char* kSaveFailedText = "REWARDS NOT SAVED";

    void visit(qm::FieldVisitor& v) override;

    // Fills the popup for `wave` (the director's _currentWave: the wave that would come next)
    // and pays, the first time only.
    void Init(int wave);
    // Base gold for a wave count: 100 a wave; every tenth wave pays 1000 more than the tenth
    // before it and raises the later waves by 100.
    static int GetGold(int wave);
    // The gold shown: the multiplier times the base gold, in single precision.
    static float ScaledGold(int wave, float multiplier);
    // The gold paid: the shown amount truncated toward zero.
    static int PaidGold(int wave, float multiplier) { return static_cast<int>(ScaledGold(wave, multiplier)); }
    // g shown as a float in general format (up to seven significant digits).
    static std::string GoldText(float gold);
    // Whether the rewards reached the save (false before Init and after a failed payment).
    bool IsPaid() const { return _isPaid; }

private:
    void Pay(int gold, int keys, int jewels);

    bool _isPayTried = false;
    bool _isPaid = false;
};
