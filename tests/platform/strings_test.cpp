// The strings table: the shipped languages load and agree with English, a broken table is named
// with its key, counts and numbers are written the way each language writes them, and the
// language follows the player's choice, else the system's locale.
#include "platform/strings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "platform/asset.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui/text.h"
#include "screens/daily_level_name.h"

namespace {

namespace fs = std::filesystem;
using engine::Strings;

int Index(std::string_view code) {
    return Strings::FromLocale(code);
}

class StringsTest : public ::testing::Test {
protected:
    StringsTest() {
        engine::Prefs::OpenInMemory();
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) ::unsetenv(variable);
        engine::Assets::SetRoot(MERGESHOT_ASSETS_DIR);
    }
};

TEST_F(StringsTest, TheShippedLanguagesLoadAndEachSaysTheGamesWordsItsOwnWay) {
    ASSERT_NO_THROW(Strings::Load());
    // clang-format off
    const struct { const char* code; const char* name; const char* retry; } languages[] = {
        {"en", "English",   "Retry"},
        {"es", "Español",   "Reintentar"},
        {"pt", "Português", "Repetir"},
        {"fr", "Français",  "Réessayer"},
        {"de", "Deutsch",   "Nochmal"},
        {"ru", "Русский",   "Ещё раз"},
    };
    // clang-format on
    for (const auto& language : languages) {
        Strings::SetLanguage(Index(language.code));
        EXPECT_EQ(Strings::LanguageName(Strings::Language()), language.name);
        EXPECT_EQ(Strings::Get("failed.retry"), language.retry) << language.code;
    }
    EXPECT_THROW(Strings::Get("no.such.key"), engine::AssetError);
    EXPECT_EQ(Strings::Find("no.such.key"), nullptr);
}

// Counts take the form their language gives the number, Russian's three included, and numbers
// group their digits as the language does.
TEST_F(StringsTest, CountsAndNumbersAreWrittenTheWayEachLanguageWritesThem) {
    // clang-format off
    const struct { const char* code; long long n; const char* shots; const char* number; } cases[] = {
        {"en", 1,       "1 shot",        "1"},
        {"en", 2,       "2 shots",       "2"},
        {"en", 1250,    "1,250 shots",   "1,250"},
        {"en", -1234567, "-1,234,567 shots", "-1,234,567"},
        {"es", 1250,    "1250 tiros",    "1250"},
        {"es", 12500,   "12.500 tiros",  "12.500"},
        {"pt", 0,       "0 tiro",        "0"},
        {"fr", 0,       "0 tir",         "0"},
        {"fr", 1250,    "1\u00A0250 tirs", "1\u00A0250"},
        {"de", 1,       "1 Schuss",      "1"},
        {"de", 1000000, "1.000.000 Schüsse", "1.000.000"},
        {"ru", 1,       "1 бросок",      "1"},
        {"ru", 3,       "3 броска",      "3"},
        {"ru", 5,       "5 бросков",     "5"},
        {"ru", 11,      "11 бросков",    "11"},
        {"ru", 12,      "12 бросков",    "12"},
        {"ru", 21,      "21 бросок",     "21"},
        {"ru", 22,      "22 броска",     "22"},
        {"ru", 111,     "111 бросков",   "111"},
        {"ru", 1234,    "1\u00A0234 броска", "1\u00A0234"},
    };
    // clang-format on
    for (const auto& c : cases) {
        Strings::SetLanguage(Index(c.code));
        EXPECT_EQ(Strings::Count("shots", c.n), c.shots) << c.code << " " << c.n;
        EXPECT_EQ(Strings::Number(c.n), c.number) << c.code << " " << c.n;
    }
    Strings::SetLanguage(Index("fr"));
    EXPECT_EQ(Strings::Format("coins.refusal", Strings::Count("coins", 30), 5),
              "Pas assez de pièces\u00A0: il en faut 30 pièces, vous en avez 5");
}

// The day's challenge names its day in the language's own order and month names.
TEST_F(StringsTest, TheDaysChallengeIsNamedTheWayEachLanguageWritesADate) {
    const struct {
        const char* code;
        const char* name;
    } cases[] = {
        {"en", "Daily Dec 31"},    {"es", "Diario 31 dic"},    {"pt", "Diário 31 dez"},
        {"fr", "Défi du 31 déc."}, {"de", "Täglich 31. Dez."}, {"ru", "Задание 31 дек"},
    };
    for (const auto& c : cases) {
        Strings::SetLanguage(Index(c.code));
        EXPECT_EQ(DailyLevelName::Name({2026, 12, 31}), c.name) << c.code;
    }
    Strings::SetLanguage(Index("en"));
    EXPECT_EQ(DailyLevelName::Name({2027, 1, 2}), "Daily Jan 2");
}

// The player's choice, else the first locale variable that is set (LC_ALL over LC_MESSAGES over
// LANG), else what the browser asks for; English for a locale that names none of the game's.
TEST_F(StringsTest, TheLanguageFollowsThePlayersChoiceElseTheSystemsLocale) {
    // clang-format off
    const struct { const char* locale; const char* code; } locales[] = {
        {"pt_BR.UTF-8", "pt"}, {"de-AT", "de"}, {"ru", "ru"}, {"es_ES@euro", "es"}, {"FR_fr", "fr"},
        {"en_GB.UTF-8", "en"}, {"C", nullptr}, {"POSIX", nullptr}, {"", nullptr}, {"english", nullptr},
        {"it_IT", nullptr},
    };
    // clang-format on
    for (const auto& l : locales)
        EXPECT_EQ(Strings::FromLocale(l.locale), l.code ? Index(l.code) : -1) << l.locale;

    EXPECT_EQ(Strings::Language(), Index("en")) << "nothing set";
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(Strings::Language(), Index("de"));
    ::setenv("LC_MESSAGES", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Strings::Language(), Index("fr"));
    ::setenv("LC_ALL", "it_IT.UTF-8", 1);
    EXPECT_EQ(Strings::Language(), Index("en")) << "the first set decides, even when it is none of ours";
    ::setenv("LC_ALL", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Strings::Language(), Index("ru"));

    Strings::SetSystemLocales("it-IT,pt-PT,en");
    EXPECT_EQ(Strings::Language(), Index("pt")) << "the browser's first language the game has";

    // An old preference file has no language: the locale holds until the player picks one; a
    // stored choice out of range is no choice.
    engine::Prefs::SetInt(Strings::kPreferenceKey, 99);
    EXPECT_EQ(Strings::Language(), Index("pt"));
    int heard = 0;
    engine::Connection connection = Strings::LanguageChangedEvent.Connect([&heard] { ++heard; });
    Strings::SetLanguage(Index("es"));
    EXPECT_EQ(Strings::Language(), Index("es"));
    EXPECT_EQ(engine::Prefs::GetInt(Strings::kPreferenceKey), Index("es"));
    EXPECT_EQ(heard, 1);
    Strings::SetLanguage(Index("es"));
    EXPECT_EQ(heard, 1) << "no change, nothing to hear";
}

// A Text with a key shows the key's words when it comes alive, and follows the language.
TEST_F(StringsTest, AKeyedTextShowsItsWordsAndFollowsTheLanguage) {
    // As a scene file makes them: the fields are in place when the object comes alive.
    engine::Scene scene;
    engine::SceneObject& title = scene.CreateObject("Title");
    title.SetActive(false);
    engine::Text& text = title.AddComponent<engine::Text>();
    text.key = "settings.title";
    title.SetActive(true);
    engine::Text& plain = scene.CreateObject("Plain").AddComponent<engine::Text>();
    plain.text = "as written";
    engine::Scene other;
    engine::SceneObject& late = other.CreateObject("Late");
    late.SetActive(false);
    engine::Text& lateText = late.AddComponent<engine::Text>();
    lateText.key = "settings.title";
    lateText.text = "Settings";

    EXPECT_EQ(text.text, "Settings");
    Strings::SetLanguage(Index("de"));
    EXPECT_EQ(text.text, "Einstellungen");
    EXPECT_EQ(lateText.text, "Settings") << "not alive yet";
    late.SetActive(true);
    EXPECT_EQ(lateText.text, "Einstellungen");
    Strings::SetLanguage(Index("ru"));
    EXPECT_EQ(lateText.text, "Настройки");
    EXPECT_EQ(plain.text, "as written");
}

// A table that breaks the rules stops the load with its file and key.
TEST_F(StringsTest, ABrokenTableIsNamedWithItsFileAndKey) {
    const fs::path root = fs::path(::testing::TempDir()) / "strings-test";
    fs::remove_all(root);
    fs::create_directories(root / "strings");
    auto table = [](const std::string& code) {
        std::ifstream in(std::string(MERGESHOT_ASSETS_DIR) + "/strings/" + code + ".json");
        return nlohmann::json::parse(in);
    };
    // clang-format off
    const struct { const char* why; const char* file; std::function<void(nlohmann::json&)> spoil; const char* said; } cases[] = {
        {"a key left out",        "de", [](nlohmann::json& t) { t["texts"].erase("failed.retry"); },             "strings/de.json: \"failed.retry\" is missing"},
        {"a key English lacks",   "es", [](nlohmann::json& t) { t["texts"]["failed.retyr"] = "x"; },             "strings/es.json: \"failed.retyr\" is not a key"},
        {"a placeholder lost",    "fr", [](nlohmann::json& t) { t["texts"]["hud.level"] = "Niveau"; },           "strings/fr.json: \"hud.level\" must keep the placeholders"},
        {"a Russian form short",  "ru", [](nlohmann::json& t) { t["texts"].erase("coins.few"); },                "strings/ru.json: \"coins.few\" is missing"},
        {"a form not counted",    "pt", [](nlohmann::json& t) { t["texts"]["coins.few"] = "{0} moedas"; },       "strings/pt.json: \"coins.few\" is not a form"},
        {"a number for a text",   "en", [](nlohmann::json& t) { t["texts"]["failed.retry"] = 3; },               "strings/en.json: \"failed.retry\" must be a string"},
        {"no texts at all",       "pt", [](nlohmann::json& t) { t.erase("texts"); },                             "strings/pt.json: \"texts\" must be"},
    };
    // clang-format on
    for (const auto& c : cases) {
        for (const char* code : Strings::kCodes) {
            nlohmann::json t = table(code);
            if (std::string_view(code) == c.file) c.spoil(t);
            std::ofstream(root / "strings" / (std::string(code) + ".json")) << t.dump();
        }
        engine::Assets::SetRoot(root.string());
        // A table that fails to load is not kept, so each case reads the files afresh.
        try {
            Strings::Load();
            ADD_FAILURE() << c.why << ": loaded";
        } catch (const engine::AssetError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.said)) << c.why;
        }
    }
}

}  // namespace
