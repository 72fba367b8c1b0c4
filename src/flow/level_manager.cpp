/*
 * Puts the board of the current index into the scene. LoadLevel clears the old board, then tries a
 * replayed level if one is set, and after that walks forward from the player's index until
 * something loads. LoadCurrent takes a template from the list and LoadMade asks the maker for one;
 * both check it and hand it to Place, which instantiates, records and announces it. A refusal logs
 * its reason and returns false, so the caller decides what to try next.
 */
#include "flow/level_manager.h"

#include <exception>

#include "flow/level_validation.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/template.h"
#include "platform/time.h"

namespace {

void Refuse(const std::string& why) {
    engine::Log::Error("Level not loaded: " + why);
}

bool LeavesResourcesRoot(const std::string& path) {
    try {
        engine::ResolveBelow(engine::Resources::Root(), path);
        return false;
    } catch (const engine::AssetError&) {
        return true;
    }
}

// The function-local static is built on first use, so a maker can be set before any manager
// exists.
LevelManager::LevelMaker& Maker() {
    static LevelManager::LevelMaker maker;
    return maker;
}

}  // namespace

void LevelManager::SetLevelMaker(LevelMaker maker) {
    Maker() = std::move(maker);
}

bool LevelManager::HasLevelMaker() {
    return static_cast<bool>(Maker());
}

std::string LevelManager::WithoutExtension(const std::string& input) {
    // The last dot counts: "Level 1.5.json" gives "Level 1.5".
    std::size_t dot = input.rfind('.');
    return dot == std::string::npos ? input : input.substr(0, dot);
}

std::string LevelManager::ResourcePath(const std::string& folder, const std::string& name) {
    // "+" stands for a folder's slash, and a run of slashes counts as one.
    std::string path;
    // Folder "Assets/Resources/Levels" with name "Pack+Level 1.json" becomes
    // "Assets/Resources/Levels/Pack/Level 1", and the erase below leaves "Levels/Pack/Level 1".
    for (char c : folder + "/" + WithoutExtension(name)) {
        if (c == '+') c = '/';
        if (c != '/' || path.empty() || path.back() != '/') path += c;
    }
    static const std::string resources = "Resources/";
    if (std::size_t at = path.find(resources); at != std::string::npos) path.erase(0, at + resources.size());
    return path;
}

std::string LevelManager::ListName() const {
    std::string file = !levels ? "" : levels->path().empty() ? levels->name() : levels->path();
    return file.empty() ? "the level list" : "the level list " + file;
}

std::string LevelManager::FindListProblem() const {
    // A null list also counts 0, so past this check LoadCurrent can dereference levels.
    if (LevelCount() == 0) return ListName() + " has no names";
    if (loopFromIndex < 0 || loopFromIndex >= LevelCount())
        return "loopFromIndex " + std::to_string(loopFromIndex) + " of " + gameObject().name() +
               " is outside " + ListName() + " (0-" + std::to_string(LevelCount() - 1) + ")";
    return {};
}

void LevelManager::LoadLevel() {
    levelLoaded_ = false;
    // Must be cleared before the walk below: IncrementLevelIndex does nothing while a daily is in
    // play, and every step would try the same level.
    dailyInPlay_ = false;
    // The old board goes before the unload, so that it no longer counts as a user of its assets.
    if (currentLevelObject_) engine::DestroyImmediate(currentLevelObject_.get());
    engine::Resources::UnloadUnusedAssets();

    if (std::string problem = FindListProblem(); !problem.empty()) return Refuse(problem);
    // One broken level must not leave the player without a board: play goes on with the next
    // level that loads, as if the broken one had been won. Every position that play can still
    // reach comes up within LevelCount() steps.
    if (Replaying()) {
        // The whole && expression is the condition of the ?:. With a maker and 20 listed levels,
        // replayed index 19 comes from the list and index 20 is made as level 21.
        if (HasLevelMaker() && PlayedLevelIndex() >= LevelCount() ? LoadMade(PlayedLevelIndex() + 1) : LoadCurrent()) return;
        engine::Log::Warning("The replayed level " + std::to_string(PlayedLevelIndex() + 1) +
                             " could not be loaded; play goes on from the player's level");
        // LoadCurrent maps the played index, so with the replay still on, the first step below
        // could load the replayed level again.
        EndReplay();
    }
    // Each step of the walk saves the index it moves to, so the starting one is remembered for
    // putting back.
    const int requested = CurrentLevelIndex();
    for (int step = 0; step < LevelCount(); ++step) {
        if (step > 0) IncrementLevelIndex();
        // Decided anew at each step, because the walk can leave the list: with 20 names and a
        // broken last one, index 19 fails and index 20 goes to the maker.
        const bool made = HasLevelMaker() && CurrentLevelIndex() >= LevelCount();
        if (made ? LoadMade(CurrentLevelIndex() + 1) : LoadCurrent()) {
            if (step > 0)
                engine::Log::Warning("Skipped " + std::to_string(step) +
                                     " level(s) that could not be loaded");
            return;
        }
    }
    // Nothing loads at all: keep the player's place for when the files are mended.
    SetCurrentLevelIndex(requested);
    engine::Log::Error("No level of " + ListName() + " can be loaded; the game has no board to play");
}

bool LevelManager::LoadCurrent() {
    // This call also refreshes levelIndexWrapper_, whose indexOfLoop is read at the end for the
    // loop number.
    int position = CurrentLevelIndexWrappedWithLoopOffset();
    std::string name = (*levels)[position];
    std::string field = ListName() + " names[" + std::to_string(position) + "] \"" + name + "\"";
    // Refuse returns nothing; the comma operator logs first and then yields false.
    if (name.find('.') == std::string::npos) return Refuse(field + " has no file extension"), false;
    std::string path = ResourcePath(levels->Folder(), name);
    // Tested on the finished path, since a "+" turned into a slash can form a step upwards that
    // the raw name does not show.
    if (LeavesResourcesRoot(path))
        return Refuse(field + " leads to \"" + path + "\", outside the resources root"), false;

    // A missing or unreadable template is reported by Resources itself.
    std::shared_ptr<engine::Template> levelTemplate = engine::Resources::Load(path);
    if (!levelTemplate) return false;
    // The prototype is inspected, not an instance, so a refused board never enters the scene.
    const Level* authored = levelTemplate->prototype().GetComponent<Level>();
    if (!authored) return Refuse("template \"" + path + "\" has no Level component on its root"), false;
    if (std::string problem = FindLevelProblem(*authored); !problem.empty())
        return Refuse("template \"" + path + "\": " + problem), false;

    return Place(*levelTemplate, name, position + 1, levelIndexWrapper_.indexOfLoop + 1);
}

bool LevelManager::LoadDaily(int number) {
    levelLoaded_ = false;
    if (currentLevelObject_) engine::DestroyImmediate(currentLevelObject_.get());
    engine::Resources::UnloadUnusedAssets();
    if (!HasLevelMaker())
        return Refuse("the daily level " + std::to_string(number) + " needs a level maker"), false;
    // Set before the announcement: its listeners must already see that the index is not in play.
    dailyInPlay_ = true;
    if (LoadMade(number)) return true;
    // Taken back on failure, or the player's next win would not advance the index.
    dailyInPlay_ = false;
    return false;
}

bool LevelManager::LoadMade(int number) {
    const std::string name = "Level " + std::to_string(number);
    std::shared_ptr<engine::Template> levelTemplate;
    try {
        // A maker may throw a std::exception or return empty; both end as a refusal here. Other
        // exception types pass through to the caller.
        levelTemplate = Maker()(number);
    } catch (const std::exception& e) {
        return Refuse("the level maker could not make " + name + ": " + e.what()), false;
    }
    if (!levelTemplate) return Refuse("the level maker made nothing for " + name), false;
    const Level* made = levelTemplate->prototype().GetComponent<Level>();
    if (!made) return Refuse("the made " + name + " has no Level component on its root"), false;
    if (std::string problem = FindLevelProblem(*made); !problem.empty())
        return Refuse("the made " + name + ": " + problem), false;
    // Made levels do not repeat, so their loop number stays 1.
    return Place(*levelTemplate, name, number, 1);
}

// Both callers have already found a Level on the prototype's root and checked its limits, so
// nothing is tested again here.
bool LevelManager::Place(const engine::Template& levelTemplate, const std::string& name, int number,
                         int loop) {
    engine::SceneObject* levelObject = engine::Instantiate(levelTemplate);
    levelObject->SetName(name);
    currentLevelObject_ = levelObject;
    Level* level = levelObject->GetComponent<Level>();

    // Filled in before the announcement so listeners read the new level's data. The count follows
    // the player's index even in a replay: replaying index 2 with the player at 7 gives number 3
    // and count 8.
    latestLevelInfo_ = LevelInfo{
        .level_number = number,
        .level_name = WithoutExtension(name),
        .level_count = levelIndex->Value() + 1,
        .level_loop = loop,
        .loaded_time = static_cast<float>(engine::Time::time()),
    };
    OnLevelLoaded(level);
    return true;
}
