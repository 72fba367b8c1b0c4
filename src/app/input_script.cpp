/*
 * Turns a JSON list of pointer events into entries of a ScriptedInput, checking each entry in full
 * before it is pushed. The list is read in order because an event without coordinates may depend
 * on the position of the one before. Failures leave as std::runtime_error, including the asset
 * errors of the JSON reader, which are rethrown with their own text.
 */
#include "app/input_script.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/asset.h"
#include "platform/bounded_json.h"

void LoadInputScript(const std::string& file, engine::Vec2 screenSize, engine::ScriptedInput& input) {
    nlohmann::json events;
    try {
        events = engine::ReadJsonFile(file);
    } catch (const engine::AssetError& e) {
        throw std::runtime_error(e.what());
    }
    if (!events.is_array()) throw std::runtime_error(file + ": expected a list of pointer events");

    engine::Vec2 last = screenSize * 0.5f;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const nlohmann::json& e = events[i];
        // Throws and so never returns; the code after each check relies on what was checked.
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(file + ": event " + std::to_string(i) + ": " + why);
        };
        if (!e.is_object()) fail("expected an object {\"frame\", \"type\", \"x\", \"y\"}");
        auto frame = e.find("frame");
        // No run goes past the largest --frames.
        if (frame == e.end() || !frame->is_number_unsigned() || frame->get<std::uint64_t>() == 0 ||
            frame->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            fail("'frame' must be a frame number from 1 to " +
                 std::to_string(std::numeric_limits<int>::max()));
        auto type = e.find("type");
        // A missing type or one that is not a string becomes empty text, which the next check
        // refuses.
        std::string kind = type != e.end() && type->is_string() ? type->get<std::string>() : "";
        if (kind != "down" && kind != "up" && kind != "move")
            fail("'type' must be \"down\", \"up\" or \"move\"");
        bool hasX = e.contains("x"), hasY = e.contains("y");
        if (hasX != hasY) fail("give both 'x' and 'y', or neither");
        // After a down at (100, 200), a bare up stays at (100, 200), but a bare down goes to the
        // centre and makes that the position for later events.
        engine::Vec2 position = kind == "down" ? screenSize * 0.5f : last;
        if (hasX) {
            // Pixels far off any screen still play (they miss everything); beyond a float they cannot.
            auto pixels = [&](const char* axis) {
                const nlohmann::json& v = e[axis];
                if (!v.is_number() || std::fabs(v.get<double>()) > 1e9)
                    fail(std::string("'") + axis + "' must be a number of pixels, found " +
                         engine::Excerpt(v));
                return v.get<float>();
            };
            position = {pixels("x"), pixels("y")};
        }
        // Refusing other names keeps a misspelt optional field from being silently passed over.
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "frame" && it.key() != "type" && it.key() != "x" && it.key() != "y")
                fail("unknown field '" + it.key() + "'");
        last = position;
        auto eventType = kind == "down" ? engine::ScriptedInput::Type::Down
                         : kind == "up" ? engine::ScriptedInput::Type::Up
                                        : engine::ScriptedInput::Type::Move;
        input.Push({frame->get<std::uint64_t>(), eventType, position});
    }
}
