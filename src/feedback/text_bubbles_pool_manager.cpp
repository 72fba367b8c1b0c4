/*
 * Lends bubbles from one pool per template and takes them back when their time is up. DoBubble
 * records each loan twice, once with its due time and once with the pool it came from. Update
 * collects the loans that are due or whose bubble is gone, returns the living bubbles to their
 * pools and drops the records. The score labels stand apart from this: each is built on first
 * request and kept in a static map.
 */
#include "feedback/text_bubbles_pool_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/log.h"
#include "platform/time.h"

std::pair<TextBubble*, bool> TextBubblesPoolManager::DoBubble(
    const std::shared_ptr<const engine::Template>& original) {
    if (!original) return {nullptr, false};
    auto found = dictTemplateToPool.find(original.get());
    if (found == dictTemplateToPool.end()) {
        // Checked before a pool is made, so an unsuitable template gets no map entry and logs the
        // error again at each request.
        if (!original->prototype().GetComponent<TextBubble>()) {
            engine::Log::Error(
                "\"" + original->path() + "\": a text bubble template needs a TextBubble on its root", this);
            return {nullptr, false};
        }
        found = dictTemplateToPool.emplace(original.get(), std::make_unique<Pool>(original, false)).first;
        // The map is keyed by raw address. Holding the template keeps that address from being
        // reused by another template, which would then find the wrong pool.
        templates_.push_back(original);
    }
    Pool* pool = found->second.get();
    auto [bubble, created] = pool->GetElement();
    if (!bubble) return {nullptr, created};

    const engine::Ref<TextBubble> ref(bubble);
    // At game time 12 a bubble with a duration of 1.5 is due at 13.5.
    const double disposeTime = engine::Time::time() + bubble->duration;
    // A bubble that is still listed has its entry renewed instead of added again, so an old due
    // time cannot end the new showing early. The lease below is treated the same way.
    auto due = std::find_if(dictDisposeTime.begin(), dictDisposeTime.end(),
                            [&](const Disposal& d) { return d.bubble == ref; });
    if (due != dictDisposeTime.end())
        due->time = disposeTime;
    else
        dictDisposeTime.push_back({ref, disposeTime});
    auto lease = std::find_if(dictInstanceToPool.begin(), dictInstanceToPool.end(),
                              [&](const Lease& l) { return l.bubble == ref; });
    if (lease != dictInstanceToPool.end())
        lease->pool = pool;
    else
        dictInstanceToPool.push_back({ref, pool});
    return {bubble, created};
}

void TextBubblesPoolManager::Update() {
    const double now = engine::Time::time();
    // Due bubbles are copied out first, so that nothing is erased from the lists while they are
    // being walked.
    toDisable.clear();
    for (const Disposal& d : dictDisposeTime)
        if (!d.bubble || d.time <= now) toDisable.push_back(d.bubble);

    // Handed back in the order they were due, so that the pool reuses the longest-idle first.
    for (const engine::Ref<TextBubble>& ref : toDisable) {
        auto lease = std::find_if(dictInstanceToPool.begin(), dictInstanceToPool.end(),
                                  [&](const Lease& l) { return l.bubble == ref; });
        if (lease == dictInstanceToPool.end()) continue;
        Pool* pool = lease->pool;
        dictInstanceToPool.erase(lease);
        // The lease is gone by now in either case; only a bubble that still exists goes back to
        // its pool.
        if (TextBubble* bubble = ref.get()) pool->DeactivateElement(*bubble);
    }
    // A bubble destroyed while in use is forgotten with the others, so that the lists hold only
    // bubbles that can still come back.
    while (!toDisable.empty()) {
        const engine::Ref<TextBubble> ref = toDisable.back();
        toDisable.pop_back();
        std::erase_if(dictDisposeTime, [&](const Disposal& d) { return d.bubble == ref; });
    }
}

const std::string& TextBubblesPoolManager::GetScoreString_Walls(int score) {
    auto found = dictScoreToStringForWalls.find(score);
    if (found != dictScoreToStringForWalls.end()) return found->second;
    // Integer division keeps whole tens: 48 gives 4, so "x4" stands under "+48", while 7 gives 0
    // and stays "+7".
    const int tens = score / 10;
    std::string label = score == 10 || tens == 0 ? fmt::format("+{0}", score)
                                                 : fmt::format("+{0}\r\n<size=60%>x{1}", score, tens);
    // References to unordered_map elements survive later insertions, so a returned label stays
    // valid as the cache grows.
    return dictScoreToStringForWalls.emplace(score, std::move(label)).first->second;
}

const std::string& TextBubblesPoolManager::GetScoreString_Boost(int score) {
    auto found = dictScoreToStringForBoosts.find(score);
    if (found != dictScoreToStringForBoosts.end()) return found->second;
    return dictScoreToStringForBoosts.emplace(score, fmt::format("+{0}", score)).first->second;
}
