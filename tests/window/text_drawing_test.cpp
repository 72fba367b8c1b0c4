// Texts on screen: drawing the UI and the world's texts in a steady frame (and the whole frame
// with them) allocates nothing of ours, whatever the driver does; and the strings' shared pages
// hold every string in a place of its own and give back what is no longer drawn, so a long game
// does not grow them.
#define MERGESHOT_DEFINE_OWN_ALLOCATION_COUNTER
#include "support/own_allocation_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/sdl/draw_call_counter.h"
#include "platform/sdl/font.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/sprite_batch.h"
#include "platform/sdl/text_atlas.h"
#include "platform/sdl/ui_renderer.h"
#include "platform/sdl/window.h"
#include "platform/sdl/world_text_drawing.h"
#include "platform/strings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "support/steady_window.h"

namespace {

using test_support::SteadyState;
using test_support::SteadyWindow;

struct Drawn {
    std::size_t ours = 0;
    std::uint64_t drawCalls = 0;
};

class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::CanOpen()) GTEST_SKIP() << "no display with OpenGL 3.3 to open a window on";
        engine::Log::SetConsoleEnabled(false);
        window_ = std::make_unique<engine::Window>(engine::Vec2i{540, 960}, "mergeshot text drawing test");
        regular_ = std::make_unique<engine::Font>(engine::RegularFace());
        bold_ = std::make_unique<engine::Font>(engine::BoldFace());
        atlas_ = std::make_unique<engine::TextAtlas>();
        sprites_ = std::make_unique<engine::SpriteBatch>();
        ui_ = std::make_unique<engine::UiRenderer>(*sprites_, *atlas_, *regular_, *bold_);
    }
    void TearDown() override {
        ui_.reset();
        sprites_.reset();
        atlas_.reset();
    }

    // The UI and the world's texts, drawn as the window's renderer draws them, over the frame the
    // game has just drawn.
    void DrawTexts(engine::Scene& scene) {
        const engine::Vec2 size = engine::Input::screenSize();
        engine::DrawWorldTexts(scene, size, *sprites_, *atlas_, *bold_);
        ui_->Draw(scene, size);
        atlas_->EndFrame();
    }

    // `frames` frames of the game, each with our texts drawn over it, counting only that drawing;
    // `change` runs before each frame's drawing, outside the count.
    template <class Change>
    Drawn CountOurDrawing(SteadyWindow& game, int frames, Change change) {
        test_support::OwnAllocationWatch watch;
        const engine::DrawCallCounter draws;
        std::uint64_t ourDraws = 0;
        for (int i = 0; i < frames; ++i) {
            game.Frame();
            change(i);
            const std::uint64_t before = draws.count();
            watch.Open();
            DrawTexts(game.game().scene());
            watch.Close();
            ourDraws += draws.count() - before;
        }
        return {watch.ours(), ourDraws};
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::Font> regular_, bold_;
    std::unique_ptr<engine::TextAtlas> atlas_;
    std::unique_ptr<engine::SpriteBatch> sprites_;
    std::unique_ptr<engine::UiRenderer> ui_;
};

}  // namespace

TEST_F(TextDrawing, ASteadyFrameDrawsItsTextsWithoutAllocatingAnythingOfOurs) {
    // clang-format off
    const SteadyState states[] = {SteadyState::Menu, SteadyState::Play, SteadyState::Settings,
                                  SteadyState::LevelComplete};
    // clang-format on
    for (const SteadyState state : states) {
        SCOPED_TRACE(test_support::NameOf(state));
        SteadyWindow game(*window_, state, "text-drawing-test");
        ASSERT_TRUE(game.reached()) << game.whyNot();
        // The first frames rasterise the strings and lay the texts out.
        for (int i = 0; i < 3; ++i) {
            game.Frame();
            DrawTexts(game.game().scene());
        }
        const std::size_t strings = atlas_->strings();
        const Drawn drawn = CountOurDrawing(game, 30, [](int) {});
        EXPECT_EQ(drawn.ours, 0u);
        // It drew: the screen's texts are on the pages and reached the driver.
        EXPECT_GE(strings, 2u);
        EXPECT_GE(drawn.drawCalls, 30u);
    }
}

TEST_F(TextDrawing, TheWholeOfASteadyFrameIsDrawnWithoutAllocatingAnythingOfOurs) {
    // The scene too: meshes, balls, shadows, labels, particles, the backdrop.
    const SteadyState states[] = {SteadyState::Menu, SteadyState::Play, SteadyState::LevelComplete};
    for (const SteadyState state : states) {
        SCOPED_TRACE(test_support::NameOf(state));
        SteadyWindow game(*window_, state, "text-drawing-test");
        ASSERT_TRUE(game.reached()) << game.whyNot();
        engine::Renderer& renderer = game.game().scene().Service<engine::Renderer>();
        for (int i = 0; i < 3; ++i) game.Frame();
        test_support::OwnAllocationWatch watch;
        const engine::DrawCallCounter draws;
        for (int i = 0; i < 30; ++i) {
            game.Frame();
            watch.Open();
            renderer.OnRenderStage();
            watch.Close();
        }
        EXPECT_EQ(watch.ours(), 0u);
        EXPECT_GE(draws.count(), 60u);  // it drew: twice a frame at least, once for the game's own
    }
}

TEST_F(TextDrawing, TheCountSeesATextThatChangesEveryFrame) {
    // Without this the test above could pass by counting nothing: a new string is parsed, laid out
    // and rasterised, all by our code, between the same calls.
    SteadyWindow game(*window_, SteadyState::Menu, "text-drawing-test");
    ASSERT_TRUE(game.reached()) << game.whyNot();
    // The menu's level name, on screen in the menu.
    engine::Text* title = nullptr;
    std::vector<engine::Text*> texts;
    for (const auto& root : game.game().scene().roots()) root->GetComponentsInChildren(texts);
    for (engine::Text* text : texts)
        if (!title && text->text.starts_with("Level")) title = text;
    ASSERT_NE(title, nullptr);
    for (int i = 0; i < 3; ++i) {
        game.Frame();
        DrawTexts(game.game().scene());
    }
    std::vector<std::string> names;
    for (int i = 0; i < 10; ++i) names.push_back("<b>Level</b> " + std::to_string(1000 + i));
    const Drawn drawn = CountOurDrawing(game, 10, [&](int i) { title->text = names[i]; });
    EXPECT_GE(drawn.ours, 10u);
}

// A string's place on its page: the texels from the bitmap's padded corner.
struct Place {
    unsigned texture;
    float x0, y0, x1, y1;
};

Place PlaceOf(const engine::TextTexture& t) {
    const engine::Vec2 from = t.Uv(-1, -1), to = t.Uv(t.metrics.width + 1.0f, t.metrics.height + 1.0f);
    return {t.texture, from.x, from.y, to.x, to.y};
}

TEST_F(TextDrawing, EveryStringHasAPlaceOfItsOwnAndAStringNoLongerDrawnGivesItBack) {
    // Strings of many sizes and lengths, far more than one page holds, drawn for a while each, as
    // a long game's changing counters and bubbles would be.
    std::vector<std::string> strings;
    for (int i = 0; i < 600; ++i)
        strings.push_back(std::string(static_cast<std::size_t>(1 + i % 6), 'W') + std::to_string(i));
    std::size_t mostPages = 0, mostStrings = 0;
    for (std::size_t frame = 0; frame < strings.size(); ++frame) {
        // This frame's string, and the last few frames' still on screen.
        std::vector<Place> places;
        for (std::size_t back = 0; back < 8 && back <= frame; ++back) {
            const std::size_t i = frame - back;
            const engine::TextTexture& t =
                atlas_->Get(i % 2 ? *regular_ : *bold_, strings[i], 40 + static_cast<int>(i % 7) * 20);
            places.push_back(PlaceOf(t));
        }
        for (std::size_t a = 0; a < places.size(); ++a)
            for (std::size_t b = a + 1; b < places.size(); ++b) {
                const Place &p = places[a], &q = places[b];
                const bool apart =
                    p.texture != q.texture || p.x1 <= q.x0 || q.x1 <= p.x0 || p.y1 <= q.y0 || q.y1 <= p.y0;
                ASSERT_TRUE(apart) << "strings " << frame - a << " and " << frame - b << " overlap";
            }
        atlas_->EndFrame();
        mostPages = std::max(mostPages, atlas_->pages());
        mostStrings = std::max(mostStrings, atlas_->strings());
    }
    // Only what was drawn in the last two seconds is kept, on a few pages; all 600 would take
    // about ten.
    EXPECT_LE(mostStrings, 130u);
    EXPECT_LE(mostPages, 4u);
    // Once nothing is drawn, the strings go; the one page stays for the next.
    for (int frame = 0; frame < 200; ++frame) atlas_->EndFrame();
    EXPECT_EQ(atlas_->strings(), 0u);
    EXPECT_EQ(atlas_->pages(), 1u);
}

TEST_F(TextDrawing, AStringTooBigForAPageGetsOneOfItsOwnThatGoesWithIt) {
    const engine::TextTexture& big = atlas_->Get(*regular_, "Wide enough to need its own page", 400);
    EXPECT_GT(big.metrics.width, engine::TextAtlas::kPageSize);
    const engine::TextTexture& small = atlas_->Get(*regular_, "2", 40);
    EXPECT_NE(big.texture, small.texture);
    EXPECT_EQ(atlas_->pages(), 2u);
    // The small one drawn on, the big one not.
    for (int frame = 0; frame < 200; ++frame) {
        atlas_->Get(*regular_, "2", 40);
        atlas_->EndFrame();
    }
    EXPECT_EQ(atlas_->strings(), 1u);
    EXPECT_EQ(atlas_->pages(), 1u);
}

// Larger text holds every screen's layout on every phone shape: each text grows as far as its
// place allows, never past it, and never below its authored size.
TEST_F(TextDrawing, LargerTextGrowsEveryTextOnlyAsFarAsItsPlaceHoldsItOnEveryShape) {
    // clang-format off
    const engine::Vec2 shapes[] = {{1080, 1920}, {1080, 2400}, {1170, 2532}, {720, 1600}, {1536, 2048}};
    const SteadyState states[] = {SteadyState::Menu, SteadyState::Play, SteadyState::Settings,
                                  SteadyState::LevelComplete};
    // clang-format on
    struct Drawing {
        const engine::Text* text;
        engine::Rect rect;
        engine::Vec2 size;
    };
    // Every visible text of the frame, as the renderer laid it out at the given scale.
    auto drawAt = [&](engine::Scene& scene, float scale) {
        engine::Text::SetSizeScale(scale);
        DrawTexts(scene);
        std::vector<engine::Canvas*> canvases;
        std::vector<engine::DrawItem> items;
        scene.FindService<engine::EventSystem>()->CanvasesInDrawOrder(canvases);
        for (engine::Canvas* canvas : canvases) engine::BuildDrawList(*canvas, items);
        std::vector<Drawing> drawn;
        for (const engine::DrawItem& item : items)
            if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic))
                if (!text->text.empty() && item.group.alpha > 0)
                    drawn.push_back({text, item.screenRect, ui_->DrawnSize(*text)});
        return drawn;
    };
    for (const SteadyState state : states) {
        SteadyWindow game(*window_, state, "text-drawing-test");
        ASSERT_TRUE(game.reached()) << game.whyNot();
        for (const engine::Vec2 shape : shapes) {
            const std::string where = std::string(test_support::NameOf(state)) + " on " +
                                      std::to_string(static_cast<int>(shape.x)) + "x" +
                                      std::to_string(static_cast<int>(shape.y));
            engine::Input::SetScreenSize(shape);
            const std::vector<Drawing> normal = drawAt(game.game().scene(), 1);
            const std::vector<Drawing> larger = drawAt(game.game().scene(), 1.25f);
            ASSERT_EQ(normal.size(), larger.size()) << where;
            int grown = 0;
            for (std::size_t i = 0; i < larger.size(); ++i) {
                const Drawing &was = normal[i], &now = larger[i];
                const std::string name =
                    now.text->gameObject().Path() + " (" + now.text->text + "), " + where;
                const bool fits = now.size.x <= now.rect.size.x + 2 && now.size.y <= now.rect.size.y + 2;
                const bool asAuthored =
                    std::abs(now.size.x - was.size.x) <= 1 && std::abs(now.size.y - was.size.y) <= 1;
                EXPECT_TRUE(fits || asAuthored) << name << " spills out of its place";
                if (!now.text->bestFit) {
                    EXPECT_GE(now.size.y, was.size.y - 1) << name << " shrank";
                }
                if (now.size.y > was.size.y * 1.1f) ++grown;
            }
            EXPECT_GT(grown, 0) << where << ": no text grew";
        }
    }
    engine::Text::SetSizeScale(1);
}

// Every language holds every screen's layout on every phone shape, at the authored size and with
// larger text: a text too long for its place shrinks or wraps inside it.
TEST_F(TextDrawing, EveryLanguageKeepsEveryTextInsideItsPlaceOnEveryShape) {
    // clang-format off
    const engine::Vec2 shapes[] = {{1080, 1920}, {1080, 2400}, {1170, 2532}, {720, 1600}, {1536, 2048}};
    const SteadyState states[] = {SteadyState::Menu, SteadyState::Play, SteadyState::Settings,
                                  SteadyState::LevelComplete};
    // clang-format on
    for (const SteadyState state : states) {
        SteadyWindow game(*window_, state, "text-drawing-test");
        ASSERT_TRUE(game.reached()) << game.whyNot();
        for (int language = 0; language < engine::Strings::kLanguageCount; ++language) {
            engine::Strings::SetLanguage(language);
            for (const engine::Vec2 shape : shapes)
                for (const float scale : {1.0f, 1.25f}) {
                    const std::string where = std::string(test_support::NameOf(state)) + " in " +
                                              engine::Strings::kCodes[static_cast<std::size_t>(language)] +
                                              " on " + std::to_string(static_cast<int>(shape.x)) + "x" +
                                              std::to_string(static_cast<int>(shape.y)) +
                                              (scale > 1 ? ", larger text" : "");
                    engine::Input::SetScreenSize(shape);
                    engine::Text::SetSizeScale(scale);
                    DrawTexts(game.game().scene());
                    std::vector<engine::Canvas*> canvases;
                    std::vector<engine::DrawItem> items;
                    game.game().scene().FindService<engine::EventSystem>()->CanvasesInDrawOrder(canvases);
                    for (engine::Canvas* canvas : canvases) engine::BuildDrawList(*canvas, items);
                    int texts = 0;
                    for (const engine::DrawItem& item : items) {
                        const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
                        if (!text || text->text.empty() || item.group.alpha <= 0) continue;
                        ++texts;
                        const engine::Vec2 size = ui_->DrawnSize(*text);
                        EXPECT_TRUE(size.x <= item.screenRect.size.x + 2 &&
                                    size.y <= item.screenRect.size.y + 2)
                            << text->gameObject().Path() << " (\"" << text->text << "\"), " << where
                            << ": drawn " << size.x << "x" << size.y << " in " << item.screenRect.size.x
                            << "x" << item.screenRect.size.y;
                    }
                    EXPECT_GT(texts, 0) << where;
                }
        }
        engine::Strings::SetLanguage(0);
    }
    engine::Text::SetSizeScale(1);
}
