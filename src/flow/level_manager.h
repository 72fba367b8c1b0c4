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
#include <string>

#include "flow/level_manager_base.h"

class LevelManager : public LevelManagerBase {
public:
    void LoadLevel() override;

    // "Level 1.json" gives "Level 1"; a name without a "." is returned whole.
    static std::string WithoutExtension(const std::string& input);
    // The path below the resources root of the template `name` in project folder `folder`:
    // "+" in a name stands for a folder separator, runs of slashes count as one, and everything
    // up to the first "Resources/" is the project's resources folder itself.
    static std::string ResourcePath(const std::string& folder, const std::string& name);

private:
    // Why no index can be mapped onto the list; empty when it can.
    std::string FindListProblem() const;
    // Loads the level of the current index; false (and the reason logged) when it cannot.
    bool LoadCurrent();
    std::string ListName() const;
};
