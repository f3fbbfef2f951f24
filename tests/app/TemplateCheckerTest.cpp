/*
 * Checks that the template checker passes the shipped content and blames the right file when
 * something in it is broken. Each breakage works on its own fresh copy of the content folder: a
 * small function edits or removes one JSON file there, the checker runs over the copy, and the
 * reported problems are searched for the expected file and wording. The test of the untouched
 * content is the baseline; without it a reported problem might have been there before the edit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/TemplateChecker.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A copy of the shipped content that a case then breaks in one place.
class ContentCopy {
public:
    // The folder name comes from the given name alone, so two living copies with the same name
    // would delete each other's files. The constructor clears the folder first because a run that
    // was cut short may have left files behind, and fs::copy fails on files that already exist.
    explicit ContentCopy(const std::string& name) : root_(fs::path(::testing::TempDir()) / ("templates_" + name)) {
        fs::remove_all(root_);
        fs::copy(qm::Files::ContentFolder(), root_, fs::copy_options::recursive);
    }
    ~ContentCopy() { fs::remove_all(root_); }
    const fs::path& root() const { return root_; }

    // Loads a file, lets the caller change the parsed JSON in place and writes it back. The path
    // is relative to the copy's root, so the shipped content is never touched. A file that is
    // missing or does not parse makes json::parse throw, which fails the test.
    void Edit(const std::string& file, const std::function<void(json&)>& change) const {
        json j;
        {
            // The inner scope closes the input before the same file is opened for writing.
            std::ifstream in(root_ / file);
            j = json::parse(in);
        }
        change(j);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk when Edit returns.
        std::ofstream(root_ / file) << j.dump(1);
    }
    // fs::remove does not complain about a file that is not there, so a mistyped name shows up
    // only when the expected problem is not found.
    void Remove(const std::string& file) const { fs::remove(root_ / file); }

private:
    fs::path root_;
};

// Returns a reference into the document, so assigning to the result edits the JSON itself. Adding
// to or erasing from the same component list can make that reference invalid. A type that is not
// found throws, so a case cannot pass over its edit unnoticed.
json& FirstComponent(json& object, const std::string& type) {
    for (json& c : object["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type);
}

// Searches the scene's top-level objects only, not their children, and throws like FirstComponent
// when the name is not there.
json& SceneObject(json& scene, const std::string& name) {
    for (json& o : scene["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("no " + name);
}

std::string Describe(const std::vector<SpecProblem>& problems) {
    std::string out;
    for (const SpecProblem& p : problems) out += "  " + p.Describe() + "\n";
    return out;
}

// Serves both as the path to edit and as the file name a problem must carry, so it has to match
// the checker's spelling exactly.
constexpr const char* kScene = "scenes/SampleScene 1.json";

TEST(TemplateCheckerTest, TheShippedContentHasNoProblem) {
    qm::LogCapture quiet;
    const auto problems = TemplateChecker::Check(qm::Files::ContentFolder());
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST(TemplateCheckerTest, ATablesOnlyFolderHasNoTemplateChecks) {
    const fs::path dir = fs::path(::testing::TempDir()) / "tables_only";
    fs::remove_all(dir);
    fs::create_directories(dir / "Resources");
    // Only Resources is copied, without templates or scenes, and the checker must treat that as
    // nothing to check instead of reporting every template as missing.
    fs::copy(qm::Files::ContentFolder() / "Resources", dir / "Resources", fs::copy_options::recursive);
    EXPECT_TRUE(TemplateChecker::Check(dir).empty());
    fs::remove_all(dir);
}

// One breakage and the problem it must cause. The file must match exactly while says may be any
// part of the message, and further problems are allowed. The blamed file need not be the edited
// one: a wrong projectile name in SkeletonArcher.json is reported against the scene whose pool
// lacks it.
struct BrokenCase {
    const char* name;
    std::function<void(const ContentCopy&)> breakIt;
    const char* file;  // the problem names this file...
    const char* says;  // ...and says this
};

TEST(TemplateCheckerTest, EachBreakageIsReportedWithItsFile) {
    const BrokenCase cases[] = {
        {"missing monster", [](const ContentCopy& c) { c.Remove("templates/Wolf.json"); },
         "templates/Wolf.json", "missing: MonsterSpec row 2 names the template 'Wolf'"},
        {"monster that is no monster",
         [](const ContentCopy& c) {
             c.Edit("templates/Goblin.json", [](json& t) {
                 // Assigning the list replaces the whole component, so the fields of the
                 // MeleeEnemy that are not repeated here are gone.
                 FirstComponent(t, "MeleeEnemy") = {{"type", "Cristal"}, {"_idx", 1}, {"_allianceType", "Enemy"}};
             });
         },
         "templates/Goblin.json", "the root carries no EnemyActor"},
        {"hero of a monster class",
         [](const ContentCopy& c) {
             c.Edit("templates/BUMBER.json", [](json& t) {
                 json& a = FirstComponent(t, "MinePlayer");
                 a = {{"type", "MeleeEnemy"}, {"_idx", 6}, {"_allianceType", "Player"}};
             });
         },
         "templates/BUMBER.json", "the root carries no PlayerActor"},
        {"wrong row index", [](const ContentCopy& c) { c.Edit("templates/Orc.json", [](json& t) { FirstComponent(t, "MeleeEnemy")["_idx"] = 5; }); },
         "templates/Orc.json", "_idx is 5, its MonsterSpec row is 3"},
        {"monster on the player side",
         [](const ContentCopy& c) { c.Edit("templates/Treant.json", [](json& t) { FirstComponent(t, "ParabolaEnemy")["_allianceType"] = "Player"; }); },
         "templates/Treant.json", "_allianceType must be Enemy"},
        {"volley outside the angle table",
         [](const ContentCopy& c) { c.Edit("templates/ICEWIZARD.json", [](json& t) { FirstComponent(t, "IcePlayer")["_shootNum"] = 3; }); },
         "templates/ICEWIZARD.json", "_shootNum is 3"},
        {"unserved effect key",
         [](const ContentCopy& c) {
             c.Edit(kScene, [](json& s) {
                 json& list = FirstComponent(SceneObject(s, "EffectPool"), "EffectPool")["_prefabInfos"];
                 // Erasing shifts the later entries down and the loop then steps past the one that
                 // moved into slot i. That is enough for a key listed once; of two neighbouring
                 // duplicates one would stay.
                 for (size_t i = 0; i < list.size(); ++i)
                     if (list[i]["_prefab"] == "Drop_Jewel") list.erase(i);
             });
         },
         kScene, "EffectPool._prefabInfos has no entry \"Drop_Jewel\""},
        {"projectile named but not pooled",
         [](const ContentCopy& c) { c.Edit("templates/SkeletonArcher.json", [](json& t) { FirstComponent(t, "ArrowEnemy")["_projectleName"] = "Arow"; }); },
         kScene, "BulletPool._prefabInfos has no entry \"Arow\" (named by templates/SkeletonArcher.json (_projectleName))"},
        {"bullet's hit effect not pooled",
         [](const ContentCopy& c) { c.Edit("templates/Mine.json", [](json& t) { FirstComponent(t, "MinePrabolaBullet")["_hitEffectName"] = "FX_Boom"; }); },
         kScene, "EffectPool._prefabInfos has no entry \"FX_Boom\""},
        {"black hole a shot leaves not pooled",
         [](const ContentCopy& c) { c.Edit("templates/DarkOrb.json", [](json& t) { FirstComponent(t, "BlackHoleBullet")["_hitEffectName"] = "BlackHol"; }); },
         kScene, "BulletPool._prefabInfos has no entry \"BlackHol\" (named by templates/DarkOrb.json (_hitEffectName))"},
        {"key in the wrong pool",
         [](const ContentCopy& c) {
             c.Edit(kScene, [](json& s) {
                 // The key is moved, not just deleted: without this entry it would be served
                 // nowhere, which is the Drop_Jewel case above.
                 FirstComponent(SceneObject(s, "BulletPool"), "BulletPool")["_prefabInfos"].push_back({{"_prefab", "TxtDamage"}, {"_poolCount", 1}});
                 json& effects = FirstComponent(SceneObject(s, "EffectPool"), "EffectPool")["_prefabInfos"];
                 for (size_t i = 0; i < effects.size(); ++i)
                     if (effects[i]["_prefab"] == "TxtDamage") effects.erase(i);
             });
         },
         kScene, "\"TxtDamage\" is served by another pool than EffectPool"},
        {"state a hero plays",
         [](const ContentCopy& c) {
             c.Edit("animation/HeroShooter.json", [](json& a) {
                 json& states = a["states"];
                 for (size_t i = 0; i < states.size(); ++i)
                     if (states[i]["name"] == "Attack_Run") states.erase(i);
             });
         },
         "animation/HeroShooter.json", "no state \"Attack_Run\", which heroes play (the animator of templates/"},
        {"attack without its end event",
         [](const ContentCopy& c) {
             c.Edit("animation/MonsterMelee.json", [](json& a) {
                 // The event is erased by position, so the case relies on the attack's end event
                 // being the third one of the Attack state. Reordering the events in the shipped
                 // file means changing the index.
                 for (json& st : a["states"])
                     if (st["name"] == "Attack") st["events"].erase(2);
             });
         },
         "animation/MonsterMelee.json", "state \"Attack\" has no event OnAniEvent_AttackEnd"},
        {"event sender away from the animator",
         [](const ContentCopy& c) {
             c.Edit("templates/Wolf.json", [](json& t) {
                 json& model = t["children"][0];
                 json& comps = model["components"];
                 for (size_t i = 0; i < comps.size(); ++i)
                     if (comps[i]["type"] == "AniEventSender") comps.erase(i);
                 t["components"].push_back({{"type", "AniEventSender"}});
                 // Looked up only after the push_back, which may move the components in memory.
                 // The reference is set to "." so that it follows the sender to the root.
                 FirstComponent(t, "MeleeEnemy")["_aniEventSender"] = {{"path", "."}, {"type", "AniEventSender"}};
             });
         },
         "templates/Wolf.json", "not on the animator's object 'Model'"},
        {"field name mistake",
         [](const ContentCopy& c) { c.Edit("templates/Dragon.json", [](json& t) { FirstComponent(t, "DragonEnemy")["_bodyRadious"] = 1; }); },
         "templates/Dragon.json", "_bodyRadious"},
        {"monster sound without a clip",
         [](const ContentCopy& c) { c.Edit("templates/Goblin.json", [](json& t) { FirstComponent(t, "MeleeEnemy")["_sound"] = "growl"; }); },
         "templates/Goblin.json", "sound \"growl\" (played by its _sound) has no clip: MGSound.Effect_Audio has no source"},
        {"logic sound missing from the sound manager",
         [](const ContentCopy& c) {
             c.Edit("templates/MGSound.json", [](json& t) {
                 // Entries here are references, so the sound is found by its path "Effect/dash",
                 // while the message names it by the last part.
                 json& list = FirstComponent(t, "MGSound")["Effect_Audio"];
                 for (size_t i = 0; i < list.size(); ++i)
                     if (list[i]["path"] == "Effect/dash") list.erase(i);
             });
         },
         "templates/MGSound.json", "sound \"dash\" (played by ActorManager::OnClickDodge) has no clip"},
        {"sound source whose clip file is missing",
         [](const ContentCopy& c) {
             // The sources sit two levels down, in groups below the root. Only the source named
             // "key" is changed, and its clip name leads to the file the message calls missing.
             c.Edit("templates/MGSound.json", [](json& t) {
                 for (json& group : t["children"])
                     for (json& source : group["children"])
                         if (source["name"] == "key") FirstComponent(source, "AudioSource")["clip"] = "kee";
             });
         },
         "templates/MGSound.json", "its source plays 'kee', and audio/kee.wav is missing"},
        {"scene that does not load",
         [](const ContentCopy& c) { c.Edit(kScene, [](json& s) { FirstComponent(SceneObject(s, "ActorManager"), "ActorManager")["_playerSpawnPos"] = "Nowhere"; }); },
         kScene, "no object at path 'Nowhere'"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made and destroyed within each turn of the loop, so one case's damage cannot reach the
        // next although the folder name is the same.
        const ContentCopy copy("broken");
        c.breakIt(copy);
        qm::LogCapture quiet;
        const auto problems = TemplateChecker::Check(copy.root());
        bool found = false;
        for (const SpecProblem& p : problems)
            found = found || (p.file == c.file && p.message.find(c.says) != std::string::npos);
        // Lists everything that was reported, so a changed wording can be told from a problem that
        // was not noticed.
        EXPECT_TRUE(found) << "expected " << c.file << ": ..." << c.says << "\nfound:\n" << Describe(problems);
    }
}

}  // namespace
