#pragma once
// TextBubblesPoolManager: one pool of bubbles per template, and the hand-back of each bubble once
// its showing's time has passed (swept every frame, on game time). Also the cached score labels,
// so that a score shown again costs no text.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "feedback/text_bubble.h"
#include "foundation/scene_object_pool.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/template.h"

class TextBubblesPoolManager : public engine::Component {
public:
    static constexpr const char* TypeName = "TextBubblesPoolManager";
    using Pool = SceneObjectPool<TextBubble>;

    // A bubble of `original` (the idle one released longest ago, or a new one) and whether it
    // was made for this request. Empty when the template's root carries no TextBubble.
    std::pair<TextBubble*, bool> DoBubble(const std::shared_ptr<const engine::Template>& original);

    // "+25\r\n<size=60%>x2": the score and, on a second line at 60 % size, the score in tens.
    // A score of exactly 10, or one under ten tens (which would read "x0"), is the single line.
    static const std::string& GetScoreString_Walls(int score);
    // "+25".
    static const std::string& GetScoreString_Boost(int score);

    // Bubbles handed out and not yet back (for tests and the state dump).
    std::size_t bubblesInUse() const { return dictDisposeTime.size(); }

protected:
    void Update() override;

private:
    // The bubbles out at one time are few, so flat lists serve as the maps, and once they have
    // grown to the busiest moment a bubble taken or handed back costs no allocation.
    struct Disposal {
        engine::Ref<TextBubble> bubble;
        double time;
    };
    struct Lease {
        engine::Ref<TextBubble> bubble;
        Pool* pool;
    };
    std::vector<Disposal> dictDisposeTime;
    std::unordered_map<const engine::Template*, std::unique_ptr<Pool>> dictTemplateToPool;
    std::vector<Lease> dictInstanceToPool;
    std::vector<engine::Ref<TextBubble>> toDisable;                   // reused by every sweep
    std::vector<std::shared_ptr<const engine::Template>> templates_;  // kept alive with their pools

    static inline std::unordered_map<int, std::string> dictScoreToStringForWalls;
    static inline std::unordered_map<int, std::string> dictScoreToStringForBoosts;
};
