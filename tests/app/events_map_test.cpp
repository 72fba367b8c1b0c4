// The map of who raises and who hears, docs/events.md, keeps up with the code: every event the
// game subscribes to has its row, every row names an event the code still has, and every file it
// points to is there.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

const std::filesystem::path kRoot = std::filesystem::path(MERGESHOT_ASSETS_DIR).parent_path();

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text without its line comments, which show subscriptions as examples.
std::string WithoutComments(const std::string& source) {
    static const std::regex comment("//[^\n]*");
    return std::regex_replace(source, comment, "");
}

// `button->onClick.listeners()` -> onClick, `Spawner::MergeEvent` -> MergeEvent.
std::string EventName(std::string expression) {
    for (const std::string suffix : {".listeners()", "()"})
        if (expression.ends_with(suffix)) expression.resize(expression.size() - suffix.size());
    const std::size_t cut = expression.find_last_of(":.>");
    return cut == std::string::npos ? expression : expression.substr(cut + 1);
}

// Every event named in the first cell of the map's rows, by its own name.
std::set<std::string> MappedEvents() {
    const std::string map = ReadAll(kRoot / "docs" / "events.md");
    static const std::regex row("\n\\| ([^|\n]*)\\|");
    static const std::regex named("`([A-Za-z_][\\w:]*)`");
    std::set<std::string> events;
    const auto start = map.find("## Every event");
    for (std::sregex_iterator r(map.begin() + static_cast<std::ptrdiff_t>(start), map.end(), row), end;
         r != end; ++r) {
        const std::string cell = (*r)[1];
        for (std::sregex_iterator n(cell.begin(), cell.end(), named); n != end; ++n)
            events.insert(EventName((*n)[1]));
    }
    return events;
}

TEST(EventsMap, HasARowForEveryEventTheGameSubscribesTo) {
    const std::set<std::string> mapped = MappedEvents();
    ASSERT_GT(mapped.size(), 20u) << "no event table in docs/events.md";

    // Subscribe<&Handler>(event...), Subscribe(event, callback), event.Connect..., someEvent.Add(...)
    const std::string chain = "[A-Za-z_]\\w*(?:(?:::|->|\\.)[A-Za-z_]\\w*(?:\\(\\))?)*";
    const std::regex subscriptions[] = {
        std::regex("\\bSubscribe(?:<[^<>()]*>)?\\(\\s*(" + chain + ")"),
        std::regex("(" + chain + ")\\.Connect\\b"),
        std::regex("(" + chain + "Event)\\.Add\\("),
    };
    std::map<std::string, std::string> subscribed;  // event -> the first file subscribing to it
    std::set<std::string> identifiers;              // every name the code uses
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kRoot / "src")) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        const std::string source = WithoutComments(ReadAll(path));
        for (std::size_t i = 0; i < source.size();) {
            std::size_t j = i;
            while (j < source.size() &&
                   (std::isalnum(static_cast<unsigned char>(source[j])) || source[j] == '_'))
                ++j;
            if (j > i) identifiers.insert(source.substr(i, j - i));
            i = j + 1;
        }
        // The event list and the component's own Subscribe are the mechanism, not its users.
        const std::string relative = std::filesystem::relative(path, kRoot).generic_string();
        if (relative == "src/platform/event.h" || relative == "src/platform/component.h") continue;
        for (const std::regex& subscription : subscriptions)
            for (std::sregex_iterator it(source.begin(), source.end(), subscription), end; it != end; ++it)
                subscribed.emplace(EventName((*it)[1]), relative);
    }
    EXPECT_GT(subscribed.size(), 20u) << "the scan found hardly any subscription";
    for (const auto& [event, file] : subscribed)
        EXPECT_TRUE(mapped.contains(event))
            << file << " subscribes to " << event << ", which docs/events.md lacks";
    for (const std::string& event : mapped)
        EXPECT_TRUE(identifiers.contains(event))
            << "docs/events.md names " << event << ", which the code no longer has";
}

TEST(EventsMap, EveryQuotedPathExists) {
    const std::string map = ReadAll(kRoot / "docs" / "events.md");
    static const std::regex quoted("`((?:src|tests)/[^`\\s]*)`");
    int checked = 0;
    for (std::sregex_iterator it(map.begin(), map.end(), quoted), end; it != end; ++it, ++checked)
        EXPECT_TRUE(std::filesystem::exists(kRoot / (*it)[1].str())) << "docs/events.md names " << (*it)[1];
    EXPECT_GT(checked, 20);
}

}  // namespace
