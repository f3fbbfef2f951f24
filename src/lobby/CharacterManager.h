#pragma once
// The lobby's hero roster. At lobby start (and at each press of the select button) it builds the
// battle record of every hero from the save database and the hero spec table, and publishes them
// and the chosen hero through static members that outlive the lobby scene, so the battle reads
// them. BuildCharacterRecords does the same without a lobby scene, for the battle simulator and
// tools.
//
// The roster screen: the hero cards (CharacterSelect), the info panel of the card shown, choosing
// the hero, levelling up with pieces and gold (one SaveAction), and the lobby's main view of the
// chosen hero. A press that cannot go through (a locked hero chosen, pieces or gold short, an
// unusable save) is refused with a message on the lobby's message line.
#include <map>
#include <string>
#include <vector>

#include "data/CharacterSpec.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class CharacterSelect;
namespace qm {
class GameObject;
class Slider;
class Text;
}  // namespace qm

class CharacterManager : public qm::Component {
public:
    static inline qm::Handle<CharacterManager> main;  // the lobby's instance, set at on-start
    // Hero index of the chosen hero; 0 until a lobby has run, and the battle then fields hero 1.
    static inline int currentCharacter = 0;
    static inline std::map<int, CharacterSpec> _hasCharacterDataDic;  // hero index -> battle record
    static inline int currentATK = 0;  // shown on the info panel
    static inline int currentHP = 0;
    // Declared by the roster and read by nothing.
    static inline int currentASPD = 0;
    static inline int currentGoldInc = 0;
    static inline int currentKeyProb = 0;
    static inline int currentSkillCool = 0;
    static inline int currentEvasionCool = 0;
    static inline std::vector<CharacterSpec> currentHasCharacter;

    std::vector<int> dbCharacters;        // last read level row of `character`
    std::vector<int> dbCharactersPieces;  // last read row of `character_piece`
    std::vector<qm::Handle<CharacterSelect>> haveCharacters;
    int addCriteriaPiece = 5;  // a hero of level L needs 5 * L pieces for the next level
    int numOfCharacter = 6;
    qm::Handle<CharacterSelect> selectCharacter;

    qm::Handle<qm::GameObject> btnSelect, btnSelected, btnLevelUp, btnNotLevelUp;
    qm::Handle<qm::Text> goldLevelUp;
    qm::Handle<qm::GameObject> infoUnCharge, infoFullCharge;
    qm::Handle<qm::Slider> infoSlider;
    qm::Handle<qm::Text> infoText, infoFullText;
    qm::Handle<qm::Text> infoLevel, infoAttack, infoHp, infoAttackUp, infoHpUp, infoCharacterName;
    qm::Handle<qm::GameObject> infoSkillGroupTr, infoCharacterModelTr, mapCharacterModelTr;
    qm::Handle<qm::Text> mapCharacterLevel, mapCharacterName;

    void OnStart() override;
    void visit(qm::FieldVisitor& v) override;

    void Subscribe(CharacterSelect* caracter);
    // Rebuilds the battle records, then applies the selection of the shown card.
    void DoSelect();
    void ViewSideCharacter();
    void Init();
    void UpdateCharacterInfo();
    void ClickCharacter();
    void DoUpgrade();
    void ViewCharacter(CharacterSelect* card);

    // The battle record of that hero index, or null.
    static const CharacterSpec* GetCharacterSpec(int characterIndex);
    // The gold a hero of level `value` pays for its next level: (L + (L - 1) / 2) * 1000.
    static int CharacterLevelPriceFluctuations(int value);
    // Hero column ("character_1".."character_6") to hero index; 1 and 3 swap, anything else is 0.
    static int IndexCharacter(const std::string& numStringCharacter);

    // Reads the save database (DBManager::main) and the hero spec table (SpecManager) into
    // _hasCharacterDataDic and sets currentCharacter from `character_select`. Without a
    // DBManager, or with a talent row shorter than seven values, it logs an error and changes
    // nothing. A hero with no spec row ends the building with a logged error: the records before
    // it stay and currentCharacter is left as it was.
    static void BuildCharacterRecords();
    // One hero's record from its spec numbers, its level and the seven talent levels t1..t7.
    static CharacterSpec MakeRecord(int hp, int atk, int atkSpd, int level, const int (&talents)[7]);

private:
    void ViewPlayerCharacterInfo(CharacterSelect* card, int level, int pieces);
    void InfoSpecUpdate(CharacterSelect* card, int level, int pieces, int maxPiece);
    void InfoSpecUpdate(CharacterSelect* card, int level);
    // The level-up price shown in goldLevelUp (0 before the panel showed an unlocked hero).
    int shownPrice_ = 0;
};
