#pragma once
// The shipped game stepped in this process at 1/60 s on a data folder of its own, played with
// scripted taps at the places where its buttons are laid out, and read the way a player reads
// it: which screen is up, what its texts say, what was saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "flow/game_state_manager_base.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace test_support {

class GameJourney : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("mergeshot-journey-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_ / "data");
    }
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        game_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Starts the game on a data folder holding `saved`; with no input file the taps are this
    // fixture's from the first frame.
    void Boot(const nlohmann::json& saved, AppOptions options = {}) {
        std::ofstream(dir_ / "data" / "prefs.json") << saved.dump();
        options.headless = true;
        options.dataDir = (dir_ / "data").string();
        options.seed = 1;
        game_ = std::make_unique<Game>(options);
        if (options.inputFile.empty()) TakeOverTheTaps();
    }
    void TakeOverTheTaps() { engine::Input::SetSource(&taps_); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) game_->Step();
    }
    GameState State() const { return GameStateManagerBase::Instance()->GameState(); }
    engine::SceneObject& Find(const std::string& path) {
        engine::SceneObject* ui = game_->scene().FindObject("UI");
        engine::Transform* found = ui ? ui->transform().Find(path) : nullptr;
        if (!found) throw std::runtime_error("no UI/" + path);
        return found->gameObject();
    }
    bool Shows(const std::string& path) { return Find(path).activeInHierarchy(); }
    const std::string& TextOf(const std::string& path) {
        return Find(path).GetComponent<engine::Text>()->text;
    }
    // A tap where the element is drawn, then time for the screens to change.
    void Tap(const std::string& path, int framesAfter) {
        taps_.Tap(engine::Time::frameCount() + 2,
                  Find(path).GetComponent<engine::RectTransform>()->screenRect().center());
        Run(framesAfter);
    }
    // The preference file as it stands on disk.
    nlohmann::json Saved() {
        EXPECT_TRUE(engine::Prefs::Flush());
        std::ifstream in(dir_ / "data" / "prefs.json");
        return nlohmann::json::parse(in, nullptr, false);
    }

    std::filesystem::path dir_;
    engine::ScriptedInput taps_;
    std::unique_ptr<Game> game_;
};

}  // namespace test_support
