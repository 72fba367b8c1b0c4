#pragma once
// LevelManager: the level loader placed in the scene. A load replaces the previous level object
// with a fresh instance of the template the current index maps to, then announces it.
//
// A level that cannot be loaded (a name without an extension or leading outside the resources
// root, a missing or unreadable template, or a board outside the limits of level_validation.h)
// costs one error line naming the list or template and the field, and play goes on with the next
// level that loads (the index moves on to it). Only when no level loads at all (an empty list, a
// loop start outside it, or every template broken) does a load end without one: the previous
// level is gone, nothing is announced, LevelLoaded stays false and the index is kept.
//
// With a level maker set, play does not loop: past the end of the list every index is a level of
// its own, made by the maker from its number ("Level 21" follows the twentieth listed level).
#include <functional>
#include <memory>
#include <string>

#include "flow/level_manager_base.h"

namespace engine {
class Template;
}

class LevelManager : public LevelManagerBase {
public:
    static constexpr const char* TypeName = "LevelManager";
    // Makes the template of level `number` (counting from 1 across the list), or empty when it
    // cannot.
    using LevelMaker = std::function<std::shared_ptr<engine::Template>(int number)>;
    // For every manager of the process, as the scene is; an empty maker brings the loop back.
    static void SetLevelMaker(LevelMaker maker);
    static bool HasLevelMaker();

    void LoadLevel() override;
    // Loads made level `number` as the day's challenge, leaving the level index alone (see
    // DailyInPlay). False, with the reason logged and no board, when the maker cannot make it or
    // there is no maker; the caller then loads the player's own level again.
    bool LoadDaily(int number) override;

    // "Level 1.json" gives "Level 1"; a name without a "." is returned whole.
    static std::string WithoutExtension(const std::string& input);
    // The path below the resources root of the template `name` in project folder `folder`:
    // "+" in a name stands for a folder separator, runs of slashes count as one, and everything
    // up to the first "Resources/" is the project's resources folder itself.
    static std::string ResourcePath(const std::string& folder, const std::string& name);

protected:
    bool endless() const override { return HasLevelMaker(); }

private:
    // Why no index can be mapped onto the list; empty when it can.
    std::string FindListProblem() const;
    // Loads the level of the current index; false (and the reason logged) when it cannot.
    bool LoadCurrent();
    // Loads made level `number`, past the list.
    bool LoadMade(int number);
    bool Place(const engine::Template& levelTemplate, const std::string& name, int number, int loop);
    std::string ListName() const;
};
