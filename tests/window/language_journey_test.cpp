// Languages, played with scripted taps: the system's locale chooses the first language, the
// settings' language button steps through all six with every text on screen following at once,
// a level is then played and lost in the chosen words, and the choice is kept for the next launch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "flow/game_state_manager_base.h"
#include "support/game_journey.h"

namespace {

// Both the taps and the "/State" label lookups build on this path, so a renamed element needs a
// change here only.
constexpr const char* kLanguageButton = "Settings/Contents/Panel/Switches/LanguageButton";

class LanguageJourney : public test_support::GameJourney {
protected:
    // LC_ALL and LC_MESSAGES outrank LANG, so they are cleared first; otherwise the machine's own
    // setting could decide the language. The environment belongs to the whole process and is not
    // put back, so it has to be set before Boot and again for each run.
    void Start(const nlohmann::json& saved, const char* locale) {
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", locale, 1);
        Boot(saved);
        Run(120);  // the menu fades in
    }
    // Hides the base's Tap, hence the qualified call, and gives every tap in these tests the same
    // second argument.
    void Tap(const std::string& path) { GameJourney::Tap(path, 40); }
};

TEST_F(LanguageJourney, TheLanguageButtonTurnsEveryTextAndALevelIsPlayedInTheChosenWords) {
    // LevelIndex counts from 0, so 3 reads as "Level 4". With no LanguageKey saved, the locale
    // decides, and "C" gives English.
    Start({{"LevelIndex", 3}}, "C.UTF-8");  // a file from before languages, on a system without one
    EXPECT_EQ(TextOf("MainMenu/Contents/MainMenuTap/TapToPlay/Label"), "Tap to play");
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Level 4");
    Tap("MainMenu/Contents/SettingsButton");
    ASSERT_EQ(State(), GameState::Settings);
    EXPECT_EQ(TextOf(std::string(kLanguageButton) + "/State"), "English");

    // clang-format off
    const struct { const char* name; const char* title; const char* sound; const char* level; } steps[] = {
        {"Español",   "Ajustes",       "Sonido",  "Nivel 4"},
        {"Português", "Configurações", "Som",     "Nível 4"},
        {"Français",  "Réglages",      "Son",     "Niveau 4"},
        {"Deutsch",   "Einstellungen", "Ton",     "Level 4"},
        {"Русский",   "Настройки",     "Звук",    "Уровень 4"},
    };
    // clang-format on
    for (const auto& step : steps) {
        // One tap per row, so the rows must stand in the button's own order. English is showing
        // before the first tap, which is why it has no row.
        Tap(kLanguageButton);
        EXPECT_EQ(TextOf(std::string(kLanguageButton) + "/State"), step.name);
        EXPECT_EQ(TextOf("Settings/Contents/Panel/Title"), step.title) << step.name;
        EXPECT_EQ(TextOf("Settings/Contents/Panel/Switches/SoundButton/On/Label"), step.sound) << step.name;
        EXPECT_EQ(TextOf("Settings/Contents/Panel/LevelText"), step.level) << step.name;
    }
    EXPECT_EQ(State(), GameState::Settings) << "the button changes the words, not the screen";
    // English is 0 and each tap adds one, so five taps end on 5. The fallback of -1 makes a
    // missing key fail. The file is read with the settings still open, so saving cannot wait for
    // the close button.
    EXPECT_EQ(Saved().value("LanguageKey", -1), 5) << "kept at once";

    Tap("Settings/Contents/Panel/CloseButton");
    EXPECT_EQ(TextOf("MainMenu/Contents/MainMenuTap/TapToPlay/Label"), "Нажми и играй");
    Tap("MainMenu/Contents/MainMenuTap");
    ASSERT_EQ(State(), GameState::Gameplay);
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/LevelText"), "Уровень 4");
    // rfind from position 0 matches only at the start, so the word is checked and the number after
    // it is left open.
    EXPECT_EQ(TextOf("InGame/Contents/TopBar/TargetBadge/TargetText").rfind("Цель ", 0), 0u)
        << TextOf("InGame/Contents/TopBar/TargetBadge/TargetText");
    // Sets the state directly instead of throwing every ball; the frames after it let the screen
    // appear.
    GameStateManagerBase::Instance()->SetGameState(GameState::LevelFailed);
    Run(60);
    ASSERT_TRUE(Shows("LevelFailed/Contents"));
    EXPECT_EQ(TextOf("LevelFailed/Contents/Title"), "Уровень не пройден");
    EXPECT_EQ(TextOf("LevelFailed/Contents/Reason"), "Броски кончились");
    EXPECT_EQ(TextOf("LevelFailed/Contents/RetryButton/Label"), "Ещё раз");
    EXPECT_EQ(TextOf("LevelFailed/Contents/SecondChance/Button/Price"), "30 монет");
}

TEST_F(LanguageJourney, TheSystemsLocaleChoosesUntilThePlayerHasChosen) {
    Start({}, "es_ES.UTF-8");
    EXPECT_EQ(TextOf("MainMenu/Contents/MainMenuTap/TapToPlay/Label"), "Toca para jugar");
    EXPECT_EQ(TextOf("MainMenu/Contents/LevelBadge/LevelText"), "Nivel 1");
    // Ends the first game before the second boots in the same test, as a relaunch would.
    game_.reset();
    // The locale is the same as before, so only the saved 3 can bring French: English 0, Spanish
    // 1, Portuguese 2, French 3.
    Start({{"LanguageKey", 3}}, "es_ES.UTF-8");
    EXPECT_EQ(TextOf("MainMenu/Contents/MainMenuTap/TapToPlay/Label"), "Touchez pour jouer")
        << "the player's choice stands over the locale";
}

}  // namespace
