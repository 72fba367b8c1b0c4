// The values the stars, the shop and the map keep in prefs.json, read back by the game the way a
// player meets them: an older file without them starts from the free skin and backdrop and no
// stars, a kill while a new file was being written keeps the old values, and a value that cannot
// be read costs that value alone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "feedback/backdrops.h"
#include "feedback/skin_shop.h"
#include "flow/star_rating.h"
#include "platform/asset.h"
#include "platform/atomic_file.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "support/game_journey.h"

namespace {

class SavedShopProgress : public test_support::GameJourney {
protected:
    SkinShop& Skins() { return *game_->scene().FindFirst<SkinShop>(); }
    BackdropShop& Backdrops() { return *game_->scene().FindFirst<BackdropShop>(); }
    std::filesystem::path File() const { return dir_ / "data" / "prefs.json"; }

    struct Key {
        const char* key;
        int saved;                                    // a value the game keeps
        int fresh;                                    // what the game reads without it
        nlohmann::json bad;                           // a value of it that cannot be read
        std::function<int(SavedShopProgress&)> read;  // what the game makes of it
    };
    // Every key these screens added, one row each.
    const std::vector<Key> keys = {
        // clang-format off
        {"LevelStars0",    3, 0, "3",          [](SavedShopProgress&) { return StarRating::Best(0); }},
        {"LevelStars6",    2, 0, 1.5,          [](SavedShopProgress&) { return StarRating::Best(6); }},
        {"SkinOwned3",     1, 0, true,         [](SavedShopProgress& t) { return t.Skins().Owned(3) ? 1 : 0; }},
        {"SkinChosen",     1, 0, {{"a", 1}},   [](SavedShopProgress& t) { return t.Skins().Chosen(); }},
        {"BackdropOwned2", 1, 0, 2147483648LL, [](SavedShopProgress& t) { return t.Backdrops().Owned(2) ? 1 : 0; }},
        {"BackdropOwned3", 1, 0, nullptr,      [](SavedShopProgress& t) { return t.Backdrops().Owned(3) ? 1 : 0; }},
        {"BackdropChosen", 3, 0, 1e300,        [](SavedShopProgress& t) { return t.Backdrops().Chosen(); }},
        // clang-format on
    };
    nlohmann::json AllSaved() const {
        nlohmann::json saved = {{"LevelIndex", 7}, {"CollectablesCount", 90}};
        for (const Key& k : keys) saved[k.key] = k.saved;
        return saved;
    }
    engine::ColorRGBA BackdropTop(int backdrop) const {
        return engine::Assets::Load<::Backdrops>("stage/backdrops.json")
            ->backdrops[static_cast<std::size_t>(backdrop)]
            .topColor;
    }
};

TEST_F(SavedShopProgress, AnOlderFileWithoutTheNewKeysStartsFromTheFreeOnesAndKeepsItsProgress) {
    Boot({{"LevelIndex", 7}, {"CollectablesCount", 90}});
    Run(10);
    for (const Key& k : keys) EXPECT_EQ(k.read(*this), k.fresh) << k.key;
    EXPECT_EQ(engine::Camera::main()->backgroundColor, BackdropTop(0));
    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved.value("LevelIndex", 0), 7);
    EXPECT_EQ(saved.value("CollectablesCount", 0), 90);
    EXPECT_FALSE(std::filesystem::exists(File().string() + ".corrupt"));
}

TEST_F(SavedShopProgress, AKillWhileANewFileIsWrittenKeepsEveryValueOfTheOldOne) {
    const nlohmann::json before = AllSaved();
    nlohmann::json after = before;
    for (const Key& k : keys) after[k.key] = k.fresh;
    after["CollectablesCount"] = 0;
    std::ofstream(File()) << before.dump();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        engine::PrepareTemporary(File().string(), after.dump());
        ::raise(SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    Boot(before);
    Run(10);
    for (const Key& k : keys) EXPECT_EQ(k.read(*this), k.saved) << k.key;
    EXPECT_EQ(engine::Camera::main()->backgroundColor, BackdropTop(3)) << "the chosen backdrop is drawn";
    EXPECT_EQ(Saved(), before);
}

TEST_F(SavedShopProgress, AValueThatCannotBeReadCostsThatValueAloneAndTheFileIsKeptAside) {
    nlohmann::json saved = AllSaved();
    for (const Key& k : keys) saved[k.key] = k.bad;
    Boot(saved);
    Run(10);
    for (const Key& k : keys) EXPECT_EQ(k.read(*this), k.fresh) << k.key << " = " << k.bad.dump();
    EXPECT_EQ(engine::Camera::main()->backgroundColor, BackdropTop(0));
    const nlohmann::json kept = Saved();
    EXPECT_EQ(kept.value("LevelIndex", 0), 7) << "the progress stays";
    EXPECT_EQ(kept.value("CollectablesCount", 0), 90);
    for (const Key& k : keys) EXPECT_FALSE(kept.contains(k.key)) << k.key;
    std::ifstream aside(File().string() + ".corrupt");
    EXPECT_EQ(nlohmann::json::parse(aside, nullptr, false), saved) << "the original is kept whole";
}

}  // namespace
