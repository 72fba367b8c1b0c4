/*
 * Turns weighted clips into one pose and writes it to transforms, UI graphics and materials. Bind
 * resolves each curve to a target and a channel number, sharing targets between clips that drive
 * the same thing. A frame then runs BeginPose, one Sample per playing state, and WritePose, with
 * the sums and weights gathered in the targets in between. Nothing reaches the scene before
 * WritePose, so the order of the Sample calls decides no winner.
 */
#include "platform/animation/animator_sampling.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator_parameters.h"
#include "platform/component.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/graphic.h"

namespace engine {
namespace {

// Channels 0 to 2 are position, 3 to 5 Euler angles and 6 to 8 scale; the rest array and the masks
// in WritePose rely on this layout.
constexpr int kTransformChannels = 9;
constexpr int kColorChannels = 4;

float ReadColorChannel(const ColorRGBA& c, int channel) {
    const float values[] = {c.r, c.g, c.b, c.a};
    return values[channel];
}

}  // namespace

// The lists refer to each other by index, stateClips_ into clips_ and the channels into targets_,
// so they have to be emptied together.
void AnimatorSampler::Clear() {
    targets_.clear();
    clips_.clear();
    stateClips_.clear();
}

// Adds one entry per state, even for a state without clips, so that a state's index also finds its
// clips. Entries are appended, so call Clear before binding again. A blend's clips keep their
// authored order, which lets Sample pair indices[i] with blendClips[i].
void AnimatorSampler::Bind(const AnimatorController& controller, Component& owner) {
    for (const AnimatorState& s : controller.states) {
        std::vector<int>& indices = stateClips_.emplace_back();
        if (!s.blendClips.empty()) {
            for (const BlendMotion& m : s.blendClips) indices.push_back(BindClip(*m.clip, owner));
        } else if (s.clip) {
            indices.push_back(BindClip(*s.clip, owner));
        }
    }
}

float AnimatorSampler::StateLength(int state) const {
    const std::vector<int>& indices = stateClips_[state];
    if (indices.empty()) return 0;
    if (indices.size() == 1) return clips_[indices[0]].clip->length;
    float longest = 0;  // a blend's clips play at their own pace; its exit time follows the longest
    for (int i : indices) longest = std::max(longest, clips_[i].clip->length);
    return longest;
}

// Returns the clip's index in clips_. A clip used by several states is bound once, recognised by
// its address, so its warnings also appear once. A curve that finds no target is left out while
// the rest of the clip still plays.
int AnimatorSampler::BindClip(const AnimationClip& clip, Component& owner) {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].clip == &clip) return static_cast<int>(i);
    BoundClip bound{&clip, {}};
    for (const ClipCurve& c : clip.curves) {
        // An empty path means the animator's own object.
        Transform* found = c.path.empty() ? &owner.transform() : owner.transform().Find(c.path);
        if (!found) {
            Log::Warning("Animator on " + owner.gameObject().name() + ": clip " + clip.name() +
                             " animates \"" + c.path + "\", which is not below it",
                         &owner);
            continue;
        }
        const bool color = IsColorProperty(c.property);
        const Target::Kind kind = !color                    ? Target::Kind::Transform
                                  : c.colorProperty.empty() ? Target::Kind::GraphicColor
                                                            : Target::Kind::MaterialColor;
        const int target = FindOrAddTarget(found->gameObject(), kind, c.colorProperty);
        if (target < 0) {
            Log::Warning("Animator on " + owner.gameObject().name() + ": clip " + clip.name() +
                             " colours \"" + c.path + "\", which has no " +
                             (kind == Target::Kind::GraphicColor ? "UI graphic" : "renderer"),
                         &owner);
            continue;
        }
        // Colour channels count from ColorR, so red is 0 and alpha 3, while transform properties
        // use their enum value directly. Both depend on the order in which ClipProperty declares
        // its members.
        const int channel = color ? static_cast<int>(c.property) - static_cast<int>(ClipProperty::ColorR)
                                  : static_cast<int>(c.property);
        targets_[target].animated |= static_cast<std::uint16_t>(1u << channel);
        // The channel points at the curve inside the clip, so the clip must stay alive and its
        // curve list unchanged until Clear.
        bound.channels.push_back({&c.curve, target, channel});
    }
    clips_.push_back(std::move(bound));
    return static_cast<int>(clips_.size() - 1);
}

// Finds or creates the target for an object, kind and colour property; one object can have
// several, such as its transform and two material colours. Rest values are read only on creation,
// so later poses blend from a fixed base and not from the previous frame's result. Returns -1,
// with nothing added, when the needed component is missing.
int AnimatorSampler::FindOrAddTarget(SceneObject& object, Target::Kind kind,
                                     const std::string& colorProperty) {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const Target& t = targets_[i];
        if (t.kind == kind && t.object.get() == &object && t.colorProperty == colorProperty)
            return static_cast<int>(i);
    }
    Target t;
    t.kind = kind;
    t.object = &object;
    t.colorProperty = colorProperty;
    switch (kind) {
        case Target::Kind::Transform: {
            const Transform& tr = object.transform();
            const Vec3 p = tr.localPosition(), e = tr.localEulerAngles(), s = tr.localScale();
            const float rest[] = {p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z};
            std::copy(std::begin(rest), std::end(rest), t.rest);
            break;
        }
        case Target::Kind::GraphicColor: {
            Graphic* g = object.GetComponent<Graphic>();
            if (!g) return -1;
            t.graphic = g;
            for (int c = 0; c < kColorChannels; ++c) t.rest[c] = ReadColorChannel(g->color, c);
            break;
        }
        case Target::Kind::MaterialColor: {
            MeshRenderer* r = object.GetComponent<MeshRenderer>();
            if (!r) return -1;
            t.renderer = r;
            const ColorRGBA c =
                r->renderedMaterial() ? r->renderedMaterial()->GetColor(colorProperty) : ColorRGBA{};
            for (int ch = 0; ch < kColorChannels; ++ch) t.rest[ch] = ReadColorChannel(c, ch);
            break;
        }
    }
    targets_.push_back(std::move(t));
    return static_cast<int>(targets_.size() - 1);
}

void AnimatorSampler::BeginPose() {
    for (Target& t : targets_) {
        std::fill(std::begin(t.sum), std::end(t.sum), 0.0f);
        std::fill(std::begin(t.weight), std::end(t.weight), 0.0f);
    }
}

void AnimatorSampler::Sample(const AnimatorController& controller, const AnimatorParameters& parameters,
                             const Playing& p, float weight) {
    if (weight <= 0) return;
    const AnimatorState& state = controller.states[p.state];
    const std::vector<int>& indices = stateClips_[p.state];
    // Without blend clips a state has at most one bound clip; with none it adds nothing, and its
    // share of the weight falls to the rest pose.
    if (state.blendClips.empty()) {
        if (!indices.empty()) SampleClip(indices[0], p.time, state.loop, weight);
        return;
    }
    // Between the two clips whose thresholds enclose the parameter, by where it lies between
    // them; beyond the ends, the end clip alone.
    const float x = parameters[state.blendParameterIndex].value;
    const std::size_t n = state.blendClips.size();
    if (n == 1 || x <= state.blendClips.front().threshold)
        return SampleClip(indices.front(), p.time, state.loop, weight);
    if (x >= state.blendClips.back().threshold) return SampleClip(indices.back(), p.time, state.loop, weight);
    // Thresholds must ascend, since the first span whose upper end reaches x is taken. With
    // thresholds 0, 2 and 6 and x = 3, the span 0 to 2 is passed over, and in 2 to 6 f is 0.25:
    // the second clip gets 0.75 of the weight and the third 0.25.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float lo = state.blendClips[i].threshold, hi = state.blendClips[i + 1].threshold;
        if (x > hi) continue;
        // A span of no width would divide by zero, so it gives the upper clip the full weight.
        const float f = hi > lo ? (x - lo) / (hi - lo) : 1.0f;
        SampleClip(indices[i], p.time, state.loop, weight * (1 - f));
        SampleClip(indices[i + 1], p.time, state.loop, weight * f);
        return;
    }
}

void AnimatorSampler::SampleClip(int boundClip, float stateTime, bool loop, float weight) {
    if (weight <= 0) return;
    const BoundClip& bound = clips_[boundClip];
    const float length = bound.clip->length;
    float t = 0;
    // A clip of no length is read at 0, as fmod by zero gives NaN. For a length of 2, a state time
    // of 5 reads a looping clip at 1 and holds any other at its end, 2.
    if (length > 0)
        t = loop ? std::fmod(std::max(stateTime, 0.0f), length) : std::clamp(stateTime, 0.0f, length);
    for (const Channel& c : bound.channels) {
        Target& target = targets_[c.target];
        target.sum[c.channel] += weight * c.curve->Evaluate(t);
        target.weight[c.channel] += weight;
    }
}

void AnimatorSampler::WritePose() {
    for (Target& t : targets_) {
        if (!t.animated || !t.object) continue;
        float v[9];
        // The rest value fills whatever weight the clips left over. A clip value of 4 at weight
        // 0.25 over a rest of 10 gives 1 + 0.75 * 10 = 8.5. An undriven channel has weight 0 and
        // so comes out at rest. Weights totalling more than 1 would make the rest count
        // negatively.
        for (int c = 0; c < kTransformChannels; ++c) v[c] = t.sum[c] + (1 - t.weight[c]) * t.rest[c];
        switch (t.kind) {
            case Target::Kind::Transform: {
                Transform& tr = t.object->transform();
                // Each mask covers three channels: bits 0 to 2, 3 to 5 and 6 to 8. One driven
                // channel writes its whole group, the other two at rest; a group with none is left
                // untouched, so other code may move it.
                if (t.animated & 0x007) tr.SetLocalPosition({v[0], v[1], v[2]});
                if (t.animated & 0x038) tr.SetLocalEulerAngles({v[3], v[4], v[5]});
                if (t.animated & 0x1c0) tr.SetLocalScale({v[6], v[7], v[8]});
                break;
            }
            case Target::Kind::GraphicColor:
                if (Graphic* g = t.graphic.get()) g->color = {v[0], v[1], v[2], v[3]};
                break;
            case Target::Kind::MaterialColor:
                if (MeshRenderer* r = t.renderer.get())
                    r->material()->SetColor(t.colorProperty, {v[0], v[1], v[2], v[3]});
                break;
        }
    }
}

}  // namespace engine
