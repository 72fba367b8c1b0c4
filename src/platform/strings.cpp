/*
 * Looks up the game's texts by key in the current language, and writes counts and numbers the way
 * that language does. The tables sit in one shared list, indexed like kCodes, which Load fills on
 * the first lookup and only after each table has passed Check against English. The current
 * language is not stored here: Language works it out on each call from the preference, then the
 * reported locales, then the environment. Find is the base of the lookups; Get turns its null into
 * an error, and Count picks a plural key and formats what Get returns.
 */
#include "platform/strings.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/asset.h"
#include "platform/fields.h"
#include "platform/prefs.h"

namespace engine {
namespace {

struct Table {
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
};

std::vector<Table>& Tables() {
    static std::vector<Table> tables;
    return tables;
}

constexpr std::array<const char*, 4> kPluralForms{"one", "few", "many", "other"};

// The forms a language counts with, and which of them goes with `n`.
bool UsesFewAndMany(int language) {
    return std::string_view(Strings::kCodes[language]) == "ru";
}

const char* PluralForm(int language, long long n) {
    const long long a = n < 0 ? -n : n;
    const std::string_view code = Strings::kCodes[language];
    // The teens are the exception in Russian: 21 gives one and 22 few, but 11 and 12 fail the
    // tests on a % 100 and give many, as do 0 and 5.
    if (code == "ru") {
        if (a % 10 == 1 && a % 100 != 11) return "one";
        if (a % 10 >= 2 && a % 10 <= 4 && (a % 100 < 12 || a % 100 > 14)) return "few";
        return "many";
    }
    // Zero goes with the singular here, while in the last line it takes other.
    if (code == "fr" || code == "pt") return a <= 1 ? "one" : "other";
    return a == 1 ? "one" : "other";
}

// Has to list exactly what PluralForm can return for the language: Check demands these forms, and
// Count relies on them being there.
std::vector<std::string_view> FormsOf(int language) {
    if (UsesFewAndMany(language)) return {"one", "few", "many"};
    return {"one", "other"};
}

// "shots" for "shots.one"; empty for a key that is not a plural form.
std::string_view PluralBase(std::string_view key) {
    // Splits at the last dot, so menu.shots.one gives menu.shots. The result points into `key` and
    // lives no longer than it.
    const std::size_t dot = key.rfind('.');
    if (dot == std::string_view::npos) return {};
    for (const char* form : kPluralForms)
        if (key.substr(dot + 1) == form) return key.substr(0, dot);
    return {};
}

// The placeholders of a text: {0}, {1}, ...
std::set<std::string> Placeholders(const std::string& text) {
    // A set, so a translation may reorder or repeat placeholders: "{1}: {0} {0}" matches "{0}
    // {1}".
    std::set<std::string> found;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

std::string FileOf(int language) {
    return std::string("strings/") + Strings::kCodes[language] + ".json";
}

Table ReadTable(int language) {
    const std::string file = FileOf(language);
    const nlohmann::json json = ReadJsonFile(ResolveBelow(Assets::Root(), file));
    if (!json.is_object() || !json.contains("language") || !json["language"].is_string())
        throw AssetError(file + ": \"language\" must be the language's name, a string");
    if (!json.contains("texts") || !json["texts"].is_object())
        throw AssetError(file + ": \"texts\" must be an object of texts by key");
    Table table;
    table.name = json["language"].get<std::string>();
    for (const auto& [key, value] : json["texts"].items()) {
        if (!value.is_string()) throw AssetError(file + ": \"" + key + "\" must be a string");
        table.texts.emplace(key, value.get<std::string>());
    }
    return table;
}

// English is checked against itself too, and first, which proves that each of its plural keys has
// both one and other.
void Check(const Table& english, const Table& table, int language) {
    const std::string file = FileOf(language);
    auto fault = [&](const std::string& key, const std::string& what) {
        throw AssetError(file + ": \"" + key + "\" " + what);
    };
    std::set<std::string, std::less<>> bases;
    for (const auto& [key, text] : english.texts)
        if (const std::string_view base = PluralBase(key); !base.empty())
            bases.emplace(base);
        else if (!table.texts.contains(key))
            fault(key, "is missing");
    for (const std::string& base : bases)
        for (const std::string_view form : FormsOf(language))
            if (!table.texts.contains(base + "." + std::string(form)))
                fault(base + "." + std::string(form), "is missing");
    for (const auto& [key, text] : table.texts) {
        const std::string_view base = PluralBase(key);
        const bool known = base.empty() ? english.texts.contains(key) : bases.contains(base);
        if (!known) fault(key, "is not a key of " + FileOf(0));
        if (!base.empty()) {
            bool used = false;
            for (const std::string_view form : FormsOf(language))
                used = used || key.substr(base.size() + 1) == form;
            if (!used) fault(key, "is not a form this language counts with");
        }
        // Plural texts are measured against the English other form, so shots.one must carry {0} as
        // well when shots.other does. The at() calls cannot miss: the key is known and the English
        // forms were checked first.
        const std::string& reference =
            base.empty() ? english.texts.at(key) : english.texts.at(std::string(base) + ".other");
        if (Placeholders(text) != Placeholders(reference))
            fault(key, "must keep the placeholders of \"" + reference + "\"");
    }
}

const Table& Current() {
    Strings::Load();
    return Tables()[static_cast<std::size_t>(Strings::Language())];
}

}  // namespace

void Strings::Load() {
    if (!Tables().empty()) return;
    std::vector<Table> tables;
    for (int language = 0; language < kLanguageCount; ++language) tables.push_back(ReadTable(language));
    for (int language = 0; language < kLanguageCount; ++language)
        Check(tables[0], tables[static_cast<std::size_t>(language)], language);
    // Stored only when all have passed: a throw above leaves the list empty, and the next call
    // reads again.
    Tables() = std::move(tables);
}

// The pointer stays good after a change of language but still leads to the text of the old one.
const std::string* Strings::Find(std::string_view key) {
    const Table& table = Current();
    const auto found = table.texts.find(key);
    return found == table.texts.end() ? nullptr : &found->second;
}

const std::string& Strings::Get(std::string_view key) {
    if (const std::string* found = Find(key)) return *found;
    throw AssetError("no text in " + FileOf(0) + " has the key \"" + std::string(key) + "\"");
}

std::string Strings::Count(std::string_view key, long long count) {
    const std::string form = std::string(key) + "." + PluralForm(Language(), count);
    return fmt::format(fmt::runtime(Get(form)), Number(count));
}

std::string Strings::Number(long long number) {
    const std::string_view code = kCodes[static_cast<std::size_t>(Language())];
    // English groups with commas; French and Russian with a no-break space; the others with
    // points. Spanish leaves a four-digit number whole (1250, 12.500).
    const std::string separator = code == "en" ? "," : code == "fr" || code == "ru" ? "\u00A0" : ".";
    const std::size_t shortest = code == "es" ? 5 : 4;
    const std::string digits = std::to_string(number < 0 ? -number : number);
    std::string out = number < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in front of a digit when the digits left are a multiple of three: in
        // 12500 that is at index 2, giving 12,500.
        if (i > 0 && (digits.size() - i) % 3 == 0 && digits.size() >= shortest) out += separator;
        out += digits[i];
    }
    return out;
}

int Strings::Language() {
    if (Prefs::HasKey(Strings::kPreferenceKey)) {
        const int stored = Prefs::GetInt(Strings::kPreferenceKey);
        if (stored >= 0 && stored < kLanguageCount) return stored;
    }
    // A reported list decides alone: when no entry matches, the result is English and the
    // environment is not asked. For "ja,de-AT" the first entry gives -1 and the second gives 4.
    if (!systemLocales_.empty()) {
        for (std::size_t start = 0; start <= systemLocales_.size();) {
            std::size_t end = systemLocales_.find(',', start);
            if (end == std::string::npos) end = systemLocales_.size();
            if (const int found = FromLocale(std::string_view(systemLocales_).substr(start, end - start));
                found >= 0)
                return found;
            start = end + 1;
        }
        return 0;
    }
    // The first of these that is set decides, as for every program on the system.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* set = std::getenv(variable); set && *set)
            return FromLocale(set) < 0 ? 0 : FromLocale(set);
    return 0;
}

// The index is not checked, so it must be from 0 to kLanguageCount - 1.
const std::string& Strings::LanguageName(int language) {
    Load();
    return Tables()[static_cast<std::size_t>(language)].name;
}

void Strings::SetLanguage(int language) {
    if (language < 0 || language >= kLanguageCount) return;
    // Read before the store, or the comparison would see the new value. Choosing the language
    // already in use still stores it, so it no longer follows the locale, but raises nothing.
    const int before = Language();
    Prefs::SetInt(Strings::kPreferenceKey, language);
    if (language != before) LanguageChangedEvent.Raise();
}

// Keeps only the leading letters, in lower case, and matches them whole: "pt_BR.UTF-8" gives pt
// and so 2, while "C" gives -1. The casts matter because the character functions are undefined for
// negative values.
int Strings::FromLocale(std::string_view locale) {
    std::size_t start = 0;
    while (start < locale.size() && std::isspace(static_cast<unsigned char>(locale[start]))) ++start;
    std::string language;
    for (std::size_t i = start; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i])));
    for (int i = 0; i < kLanguageCount; ++i)
        if (language == kCodes[static_cast<std::size_t>(i)]) return i;
    return -1;
}

}  // namespace engine
