#pragma once
// A player's first session in a real window: the shipped game's first level, a second won by a
// chain of two merges, then a level of one shot that cannot be won, played with scripted taps or with the
// bot's perfect timing, one whole windowed frame at a time at the fixed 1/60 s. After every frame it writes
// down what a player would have seen: which screens showed words, how large the largest particle
// was drawn, whether the tutorial hand was up, whether the coin burst was under way.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game.h"
#include "autoplay/autoplay.h"
#include "board/ball.h"
#include "feedback/collectables_ui_effect.h"
#include "feedback/combo_text.h"
#include "flow/game_state_manager_base.h"
#include "platform/audio/audio.h"
#include "platform/haptics/haptics.h"
#include "platform/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene_object.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/window.h"
#include "platform/sdl/window_pointer.h"
#include "platform/time.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "support/game_under_test.h"
#include "support/scene_path.h"

namespace test_support {

class JourneySession {
public:
    // The screens whose words must never be seen together.
    static constexpr std::string_view kScreens[] = {"MainMenu", "LevelComplete", "LevelFailed", "Settings"};

    // The player's 2 onto the 2 on the 4 on the 8: two merges in a row make the 16. The 2 behind
    // stays on the board for the win.
    static constexpr const char* kChainOfTwo = R"({"name": "Level 2", "components": [{"type": "Level",
      "manualValues": true, "playerValues": [0],
      "info": {"target": 3, "table": [{"column": [2, 1, 0]}, {"column": [0]}]}}]})";
    // A level one shot long that the player's 2 cannot win against the board's 8.
    static constexpr const char* kLostInOneShot = R"({"name": "Level 3", "components": [{"type": "Level",
      "shotLimit": 1, "manualValues": true, "playerValues": [0],
      "info": {"target": 3, "table": [{"column": [2]}]}}]})";

    JourneySession(engine::Window& window, const std::string& tag)
        : window_(window), run_("journey-" + tag), dir_(run_.folder()) {
        run_.CopyResource(std::filesystem::path(MERGESHOT_ASSETS_DIR) / "resources" / "Level 1.json");
        run_.WriteResource("Level 2.json", kChainOfTwo);
        run_.WriteResource("Level 3.json", kLostInOneShot);
        AppOptions options = run_.UseOwnResources(run_.Options());
        options.screenWidth = window.drawableSize().x;
        options.screenHeight = window.drawableSize().y;
        run_.Start(options);
        run_.scene().Service<engine::Renderer>();
        bot_ = std::make_unique<Autoplay>();
        engine::Input::SetSource(&finger_);
        finger_.session = this;
    }
    ~JourneySession() {
        engine::Input::SetSource(nullptr);
        bot_.reset();
        run_.Shutdown();
    }
    JourneySession(const JourneySession&) = delete;
    JourneySession& operator=(const JourneySession&) = delete;

    Game& game() { return run_.game(); }
    engine::Vec2 screen() const { return engine::Input::screenSize(); }
    GameState state() const { return GameStateManagerBase::Instance()->GameState(); }

    // What one frame showed.
    struct Seen {
        std::uint64_t frame = 0;
        GameState state = GameState::None;
        std::vector<std::string> screensWithWords;  // screens whose texts were visible
        float largestParticle = 0;                  // the most of the screen one particle covered
        bool handShown = false;
        bool handWholeOnScreen = true;  // every part of the hand inside the screen's edges
        // The ripple of the hand's press, while any of it shows: how many pieces, how far (px)
        // they stand from their middle and that middle from the fingertip, how opaque the most
        // opaque is, and whether every one is of a light colour.
        struct Ripple {
            int pieces = 0;
            float radius = 0, offTip = 0, alpha = 0;
            bool light = true;
        } ripple;
        bool burstPlaying = false;
        std::vector<std::string> bubbles;         // the floating texts on screen
        std::vector<std::string> bubblesOnHud;    // those drawn over the HUD or its coin counter
        std::string combo;                        // the combo's words ("x2!"), while they show
        std::vector<std::string> bubblesOnCombo;  // bubbles whose box met the combo's
        // The level-complete screen's words and coins pill that a ball was drawn on, while the
        // screen showed.
        std::vector<std::string> endScreenOnBalls;
        int ballsUnderEndScreen = 0;     // balls drawn while the level-complete screen showed
        bool ballsWholeOnScreen = true;  // every one of them inside the screen's edges
    };
    const std::vector<Seen>& seen() const { return seen_; }

    // One windowed frame, then what it showed.
    void Frame() {
        window_.ProcessEvents(pointer_);
        run_.game().Step();
        window_.Present();
        Look();
    }
    // Frames until `done` holds (true) or `most` frames have gone by (false).
    bool Until(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // A tap on the next frame, then `after` frames.
    void TapAt(engine::Vec2 at, int after = 3) {
        run_.taps().Tap(engine::Time::frameCount() + 1, at);
        Frames(after + 2);
    }
    // A tap on the middle of the object at `path` ("UI/MainMenu/Contents/SettingsButton").
    bool TapOn(std::string_view path, int after = 3) {
        const engine::SceneObject* object = Find(path);
        if (!object || !object->activeInHierarchy()) return false;
        TapAt(Centre(*object), after);
        return true;
    }
    // The bot plays (menu taps, shots with perfect timing, "Next level") while `on`.
    void BotPlays(bool on) { botOn_ = on; }

    // A shot at the top of the hop, over every ball of a low board: a miss. Waits for the player's
    // ball to turn from rising to falling, then taps.
    bool ShootAtTheTopOfTheHop() {
        float last = -1e9f;
        int rising = 0;  // frames in a row the ball went up: a hop, not a settling into place
        for (int i = 0; i < 240; ++i) {
            const FSM::PlayerController* player = Player();
            if (player && player->ball() && player->currentState == player->idleState) {
                const float y = player->ball()->transform().position().y;
                if (rising >= 3 && y < last) {
                    TapAt(screen() * engine::Vec2(0.5f, 0.4f), 0);
                    return true;
                }
                rising = y > last ? rising + 1 : 0;
                last = y;
            }
            Frame();
        }
        return false;
    }

    FSM::PlayerController* Player() const { return run_.game().scene().FindFirst<FSM::PlayerController>(); }

    // The object at `path` or null.
    engine::SceneObject* Find(std::string_view path) const { return FindPath(run_.game().scene(), path); }
    static engine::Rect PlacementOf(const engine::SceneObject& object) {
        return engine::RectTransform::PlacementOf(object).screenRect();
    }
    static engine::Vec2 Centre(const engine::SceneObject& object) { return PlacementOf(object).center(); }

    // How many times a sound whose clip name holds `name` was asked for so far.
    static int SoundsAskedFor(std::string_view name) {
        int count = 0;
        for (const auto& [clip, plays] : engine::Audio::PlayCounts())
            if (clip.find(name) != std::string::npos) count += plays;
        return count;
    }
    static int HapticsAskedFor(engine::HapticKind kind) {
        return engine::Haptics::RequestCounts()[static_cast<std::size_t>(kind)];
    }

    void Screenshot(const std::string& name) const {
        engine::WriteScreenshot((dir_ / name).string(), window_.drawableSize());
    }
    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

private:
    // The bot or the script: whichever has the finger this frame.
    struct Finger final : engine::InputSource {
        JourneySession* session = nullptr;
        void Poll(std::uint64_t frame, engine::PointerState& state) override {
            if (session->botOn_)
                session->bot_->Poll(frame, state);
            else
                session->run_.taps().Poll(frame, state);
        }
    };

    // A text counts as seen when it says something and the groups above it let it show.
    bool ShowsWords(const engine::SceneObject& screen) const {
        if (screen.children().empty()) return false;
        const engine::SceneObject& contents = *screen.children().front();
        if (!contents.activeInHierarchy()) return false;
        std::vector<engine::Text*> texts;
        contents.GetComponentsInChildren(texts);
        for (const engine::Text* text : texts)
            if (!text->text.empty() && text->gameObject().activeInHierarchy() &&
                engine::CanvasGroup::EffectiveOf(text->gameObject()).alpha * text->color.a > 0.02f)
                return true;
        return false;
    }

    // The share of the screen the largest particle was drawn over, as the renderer sizes it.
    float LargestParticle() const {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return 0;
        const engine::Vec2 size = screen();
        const engine::Vec3 eye = camera->transform().position();
        const engine::Vec3 forward = camera->transform().rotation() * engine::Vec3(0, 0, 1);
        const float pixelsPerUnit = camera->projectionMatrix(size.x / size.y)[1][1] * 0.5f * size.y;
        std::vector<engine::ParticleSystem*> systems;
        for (const auto& root : run_.game().scene().roots())
            if (root->activeInHierarchy()) root->GetComponentsInChildren(systems);
        float largest = 0;
        for (const engine::ParticleSystem* system : systems)
            for (const engine::Particle& p : system->particles()) {
                const float drawn = system->DrawnSize(p, eye, forward, pixelsPerUnit, size.y);
                if (drawn <= 0) continue;
                const float depth = glm::dot(p.position - eye, forward);
                const float side = std::min(drawn * pixelsPerUnit / depth, std::max(size.x, size.y));
                // A disc on its square: pi/4 of it.
                const float covered = 0.785f * std::min(side, size.x) * std::min(side, size.y);
                largest = std::max(largest, covered / (size.x * size.y));
            }
        return largest;
    }

    // Where each ball is drawn on the screen: a circle around its sphere, squash and all.
    struct Disc {
        engine::Vec2 centre;
        float radius;
    };
    std::vector<Disc> BallDiscs() const {
        std::vector<Disc> discs;
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return discs;
        const engine::Vec3 right = camera->transform().rotation() * engine::Vec3(1, 0, 0);
        std::vector<Ball*> balls;
        for (const auto& root : run_.game().scene().roots())
            if (root->activeInHierarchy()) root->GetComponentsInChildren(balls);
        for (const Ball* ball : balls) {
            std::vector<engine::MeshRenderer*> bodies;
            ball->gameObject().GetComponentsInChildren(bodies);
            if (bodies.empty()) continue;
            const engine::Transform& body = bodies.front()->transform();
            const engine::Vec3 scale = body.lossyScale();
            const float radius = 0.5f * std::max({scale.x, scale.y, scale.z});
            if (radius < 0.02f) continue;
            const engine::Vec2 centre(camera->WorldToScreenPoint(body.position()));
            const engine::Vec2 edge(camera->WorldToScreenPoint(body.position() + right * radius));
            discs.push_back({centre, glm::length(edge - centre)});
        }
        return discs;
    }

    // Every part of `object` drawn inside the screen, each taken as the sphere around its mesh.
    bool WholeOnScreen(const engine::SceneObject& object) const {
        const engine::Camera* camera = engine::Camera::main();
        if (!camera) return true;
        const engine::Vec3 right = camera->transform().rotation() * engine::Vec3(1, 0, 0);
        const engine::Vec2 size = screen();
        std::vector<engine::MeshRenderer*> parts;
        object.GetComponentsInChildren(parts);
        for (const engine::MeshRenderer* part : parts) {
            const engine::Transform& t = part->transform();
            const engine::Vec3 scale = t.lossyScale();
            const float radius = 0.5f * std::max({scale.x, scale.y, scale.z});
            const engine::Vec2 centre(camera->WorldToScreenPoint(t.position()));
            const float r =
                glm::length(engine::Vec2(camera->WorldToScreenPoint(t.position() + right * radius)) - centre);
            if (centre.x - r < 0 || centre.y - r < 0 || centre.x + r > size.x || centre.y + r > size.y)
                return false;
        }
        return true;
    }

    Seen::Ripple RippleOf() const {
        Seen::Ripple ripple;
        const engine::Camera* camera = engine::Camera::main();
        const engine::SceneObject* rings = Find("TutorialHand/Pivot/Ripple");
        const engine::SceneObject* finger = Find("TutorialHand/Pivot/Finger");
        if (!camera || !rings || !finger || !rings->activeInHierarchy()) return ripple;
        std::vector<engine::MeshRenderer*> parts;
        rings->GetComponentsInChildren(parts);
        std::vector<engine::Vec2> at;
        for (engine::MeshRenderer* part : parts) {
            const engine::Material* look = part->renderedMaterial().get();
            if (!look || !part->gameObject().activeInHierarchy()) continue;
            const engine::ColorRGBA colour = look->GetColor("_BaseColor");
            if (colour.a < 0.05f) continue;
            ripple.alpha = std::max(ripple.alpha, colour.a);
            ripple.light &= std::min({colour.r, colour.g, colour.b}) >= 0.8f;
            at.emplace_back(camera->WorldToScreenPoint(part->transform().position()));
        }
        ripple.pieces = static_cast<int>(at.size());
        if (at.empty()) return ripple;
        engine::Vec2 middle(0);
        for (const engine::Vec2 p : at) middle += p / static_cast<float>(at.size());
        for (const engine::Vec2 p : at)
            ripple.radius += glm::length(p - middle) / static_cast<float>(at.size());
        // The finger is a sphere stretched along its length: its tip is the top of it.
        const engine::Vec2 tip(camera->WorldToScreenPoint(finger->transform().TransformPoint({0, 0.5f, 0})));
        ripple.offTip = glm::length(middle - tip);
        return ripple;
    }

    void EndScreenOnBalls(Seen& seen) const {
        static constexpr std::string_view kParts[] = {"Title", "LevelText", "NextLevelButton", "Stars",
                                                      "Coins/Earned"};
        const std::vector<Disc> discs = BallDiscs();
        seen.ballsUnderEndScreen = static_cast<int>(discs.size());
        const engine::Vec2 size = screen();
        for (const Disc& d : discs)
            seen.ballsWholeOnScreen &= d.centre.x - d.radius >= 0 && d.centre.y - d.radius >= 0 &&
                                       d.centre.x + d.radius <= size.x && d.centre.y + d.radius <= size.y;
        for (const std::string_view part : kParts) {
            const engine::SceneObject* object = Find("UI/LevelComplete/Contents/" + std::string(part));
            if (!object || !object->activeInHierarchy()) continue;
            const engine::Rect r = engine::RectTransform::PlacementOf(*object).screenRect();
            for (const Disc& d : discs) {
                const engine::Vec2 nearest = glm::clamp(d.centre, r.min, r.min + r.size);
                if (glm::length(nearest - d.centre) < d.radius) {
                    seen.endScreenOnBalls.emplace_back(part);
                    break;
                }
            }
        }
        // Nor is the winner shaded: no picture of the screen that shows lies over the whole ball,
        // which would wash it out of its own colour.
        std::vector<engine::Image*> images;
        if (const engine::SceneObject* screen = Find("UI/LevelComplete"))
            screen->GetComponentsInChildren(images);
        for (const engine::Image* image : images) {
            const engine::SceneObject& object = image->gameObject();
            if (!object.activeInHierarchy() || !image->enabled() ||
                image->color.a * engine::CanvasGroup::EffectiveOf(object).alpha < 0.1f)
                continue;
            const engine::Rect r = engine::RectTransform::PlacementOf(object).screenRect();
            for (const Disc& d : discs)
                if (d.centre.x - d.radius >= r.min.x && d.centre.y - d.radius >= r.min.y &&
                    d.centre.x + d.radius <= r.min.x + r.size.x &&
                    d.centre.y + d.radius <= r.min.y + r.size.y) {
                    seen.endScreenOnBalls.push_back("shade " + object.name());
                    break;
                }
        }
    }

    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
               b.min.y < a.min.y + a.size.y;
    }

    void Look() {
        Seen seen;
        seen.frame = engine::Time::frameCount();
        seen.state = state();
        if (engine::SceneObject* ui = run_.game().scene().FindObject("UI"))
            for (const auto& child : ui->children())
                if (std::find(std::begin(kScreens), std::end(kScreens), child->name()) !=
                        std::end(kScreens) &&
                    ShowsWords(*child))
                    seen.screensWithWords.push_back(child->name());
        seen.largestParticle = LargestParticle();
        if (std::find(seen.screensWithWords.begin(), seen.screensWithWords.end(), "LevelComplete") !=
            seen.screensWithWords.end())
            EndScreenOnBalls(seen);
        if (const engine::SceneObject* hand = run_.game().scene().FindObject("TutorialHand")) {
            seen.handShown = hand->activeInHierarchy() &&
                             (hand->children().empty() || hand->children().front()->activeInHierarchy());
            if (seen.handShown) {
                seen.handWholeOnScreen = WholeOnScreen(*hand);
                seen.ripple = RippleOf();
            }
        }
        std::vector<CollectablesUIEffect*> bursts;
        if (engine::SceneObject* screen = Find("UI/LevelComplete")) screen->GetComponentsInChildren(bursts);
        for (const CollectablesUIEffect* burst : bursts) seen.burstPlaying |= burst->playing();
        // The combo's words, while they show at all.
        const engine::Text* combo = nullptr;
        if (const ComboText* c = run_.game().scene().FindFirst<ComboText>(); c && c->textmesh) {
            const engine::SceneObject& words = c->textmesh->gameObject();
            if (words.activeInHierarchy() && !c->textmesh->text.empty() &&
                engine::CanvasGroup::EffectiveOf(words).alpha * c->textmesh->color.a > 0.02f)
                combo = c->textmesh.get();
        }
        if (combo) seen.combo = combo->text;
        std::vector<engine::Text*> texts;
        if (engine::SceneObject* layer = Find("UI/Bubbles")) layer->GetComponentsInChildren(texts);
        const engine::SceneObject* hud[] = {Find("UI/InGame/Contents/TopBar"),
                                            Find("UI/InGame/Contents/Coins")};
        for (const engine::Text* text : texts) {
            if (text->text.empty()) continue;
            seen.bubbles.push_back(text->text);
            const engine::Rect b = PlacementOf(text->gameObject());
            if (combo && Overlap(b, PlacementOf(combo->gameObject())))
                seen.bubblesOnCombo.push_back(text->text + " on " + combo->text);
            for (const engine::SceneObject* part : hud) {
                if (!part || !part->activeInHierarchy() ||
                    engine::CanvasGroup::EffectiveOf(*part).alpha < 0.1f)
                    continue;
                if (Overlap(b, PlacementOf(*part)))
                    seen.bubblesOnHud.push_back(text->text + " on " + part->name());
            }
        }
        seen_.push_back(std::move(seen));
    }

    engine::Window& window_;
    GameUnderTest run_;
    std::filesystem::path dir_;
    Finger finger_;
    engine::WindowPointer pointer_;  // the window's own events go here and are dropped
    std::unique_ptr<Autoplay> bot_;
    bool botOn_ = false;
    std::vector<Seen> seen_;
};

}  // namespace test_support
