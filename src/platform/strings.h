#pragma once
// Strings: every text a player reads, by key, in the player's language. Each language is one
// table, assets/strings/<code>.json: {"language": "Español", "texts": {"key": "text", ...}}.
// English is the reference: every other table has exactly its keys, keeps each of its
// placeholders ({0}, {1}) and has every plural form its language needs. A key that counts
// something comes in forms: "shots.one" and "shots.other" in English; Russian adds "few" and
// "many". A table that breaks any of this stops the load with an error naming the file and the key.
//
// A Text with a "key" shows that key's text and follows the language as it changes.
//
// The language is the player's choice, kept in the preference store under "LanguageKey" (the
// index in kCodes); until the player has chosen, the system's locale holds (LC_ALL, LC_MESSAGES,
// LANG, or what a browser reports), and English where it names none of ours.
#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/event.h"

namespace engine {

class Strings {
public:
    static constexpr std::array<const char*, 6> kCodes{"en", "es", "pt", "fr", "de", "ru"};
    static constexpr int kLanguageCount = static_cast<int>(kCodes.size());
    static constexpr const char* kPreferenceKey = "LanguageKey";

    // Raised after the language changed, for every text on screen to show it.
    static inline Event<> LanguageChangedEvent;

    // Reads and checks every table below the assets root; throws AssetError naming the
    // file and the key of the first fault. Called on first use when not called before.
    static void Load();

    // The text of `key` in the current language; throws AssetError for a key no table has.
    static const std::string& Get(std::string_view key);
    // The text of `key` in the current language; null for a key no table has.
    static const std::string* Find(std::string_view key);
    // The text of `key` with its placeholders filled.
    template <class... Args>
    static std::string Format(std::string_view key, const Args&... args) {
        return fmt::format(fmt::runtime(Get(key)), args...);
    }
    // The form of `key` ("shots") that goes with `count`, filled with the grouped count as {0}.
    static std::string Count(std::string_view key, long long count);
    // `number` with its digits grouped the way the current language writes them (1,250 / 1.250).
    static std::string Number(long long number);

    // The current language: an index in kCodes, and its name as the language writes it.
    static int Language();
    static const std::string& LanguageName(int language);
    // The player's choice, stored; raises LanguageChangedEvent when it changes the language.
    static void SetLanguage(int language);
    // The language a locale name means ("pt_BR.UTF-8", "de-AT", "ru"); -1 for none of ours.
    static int FromLocale(std::string_view locale);
    // What the platform reports of the system's languages, before the scene loads: a browser's
    // list, most wanted first, separated by commas. Without it the environment's locale holds.
    static void SetSystemLocales(std::string locales) { systemLocales_ = std::move(locales); }

private:
    static inline std::string systemLocales_;
};

}  // namespace engine
