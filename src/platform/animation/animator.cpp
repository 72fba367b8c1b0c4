#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/animation/damping.h"
#include "platform/animation/ik_solver.h"
#include "platform/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui/graphic.h"

namespace engine {
namespace {

constexpr int kTransformChannels = 9;
constexpr int kColorChannels = 4;

float ReadColorChannel(const ColorRGBA& c, int channel) {
    const float values[] = {c.r, c.g, c.b, c.a};
    return values[channel];
}

}  // namespace

void Animator::Describe(Fields& f) {
    f("controller", controller);
    f("speed", speed);
    f("unscaledTime", unscaledTime);
    f("humanBones", humanBones);
}

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// ---- parameters ------------------------------------------------------------------------------

Animator::Parameter* Animator::Find(int id) {
    if (bound_ != controller.get()) Rebind();
    for (Parameter& p : parameters_)
        if (p.id == id) return &p;
    WarnUnknown(id);
    return nullptr;
}

const Animator::Parameter* Animator::Find(int id) const {
    if (bound_ != controller.get()) {
        // Not played yet: the authored default is what the parameter holds.
        static thread_local Parameter fallback;
        if (controller)
            if (int i = controller->FindParameter(id); i >= 0) {
                fallback = {id, controller->parameters[i].kind, controller->parameters[i].defaultValue, 0};
                return &fallback;
            }
        WarnUnknown(id);
        return nullptr;
    }
    for (const Parameter& p : parameters_)
        if (p.id == id) return &p;
    WarnUnknown(id);
    return nullptr;
}

void Animator::WarnUnknown(int id) const {
    if (std::find(warned_.begin(), warned_.end(), id) != warned_.end()) return;
    warned_.push_back(id);
    Log::Warning("Animator on " + gameObject().name() + ": the controller has no parameter with id " +
                     std::to_string(id),
                 this);
}

void Animator::SetFloat(int id, float value) {
    if (Parameter* p = Find(id)) {
        p->value = value;
        p->velocity = 0;
    }
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (Parameter* p = Find(id)) p->value = SmoothDamp(p->value, value, p->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(int id) const {
    const Parameter* p = Find(id);
    return p ? p->value : 0.0f;
}

void Animator::SetBool(int id, bool value) {
    if (Parameter* p = Find(id)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(int id) const {
    const Parameter* p = Find(id);
    return p && p->value != 0;
}

void Animator::SetInteger(int id, int value) {
    if (Parameter* p = Find(id)) p->value = static_cast<float>(value);
}

int Animator::GetInteger(int id) const {
    const Parameter* p = Find(id);
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

void Animator::SetTrigger(int id) {
    SetBool(id, true);
}

void Animator::ResetTrigger(int id) {
    SetBool(id, false);
}

// ---- binding ---------------------------------------------------------------------------------

void Animator::Rebind() {
    bound_ = controller.get();
    targets_.clear();
    clips_.clear();
    stateClips_.clear();
    parameters_.clear();
    current_ = {};
    next_ = {};
    BindBones();
    if (!controller) return;
    for (const AnimatorParameter& p : controller->parameters)
        parameters_.push_back({p.id, p.kind, p.defaultValue, 0});
    for (const AnimatorState& s : controller->states) {
        std::vector<int>& indices = stateClips_.emplace_back();
        if (!s.blendClips.empty()) {
            for (const BlendMotion& m : s.blendClips) indices.push_back(BindClip(*m.clip));
        } else if (s.clip) {
            indices.push_back(BindClip(*s.clip));
        }
    }
    current_.state = controller->defaultStateIndex();
}

int Animator::BindClip(const AnimationClip& clip) {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].clip == &clip) return static_cast<int>(i);
    BoundClip bound{&clip, {}};
    for (const ClipCurve& c : clip.curves) {
        Transform* found = c.path.empty() ? &transform() : transform().Find(c.path);
        if (!found) {
            Log::Warning("Animator on " + gameObject().name() + ": clip " + clip.name() + " animates \"" +
                             c.path + "\", which is not below it",
                         this);
            continue;
        }
        const bool color = IsColorProperty(c.property);
        const Target::Kind kind = !color                    ? Target::Kind::Transform
                                  : c.colorProperty.empty() ? Target::Kind::GraphicColor
                                                            : Target::Kind::MaterialColor;
        const int target = FindOrAddTarget(found->gameObject(), kind, c.colorProperty);
        if (target < 0) {
            Log::Warning("Animator on " + gameObject().name() + ": clip " + clip.name() + " colours \"" +
                             c.path + "\", which has no " +
                             (kind == Target::Kind::GraphicColor ? "UI graphic" : "renderer"),
                         this);
            continue;
        }
        const int channel = color ? static_cast<int>(c.property) - static_cast<int>(ClipProperty::ColorR)
                                  : static_cast<int>(c.property);
        targets_[target].animated |= static_cast<std::uint16_t>(1u << channel);
        bound.channels.push_back({&c.curve, target, channel});
    }
    clips_.push_back(std::move(bound));
    return static_cast<int>(clips_.size() - 1);
}

int Animator::FindOrAddTarget(SceneObject& object, Target::Kind kind, const std::string& colorProperty) {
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

// ---- state machine ---------------------------------------------------------------------------

std::string_view Animator::currentStateName() const {
    if (!controller || bound_ != controller.get() || current_.state < 0) {
        if (controller) return controller->states[controller->defaultStateIndex()].name;
        return {};
    }
    return controller->states[current_.state].name;
}

void Animator::Play(std::string_view stateName, float normalized) {
    if (bound_ != controller.get()) Rebind();
    if (!controller) return;
    const int state = controller->FindState(stateName);
    if (state < 0) {
        Log::Warning("Animator on " + gameObject().name() + ": no state named " + std::string(stateName),
                     this);
        return;
    }
    current_.state = state;
    current_.time = normalized * StateLength(state);
    next_ = {};
}

float Animator::StateLength(int state) const {
    const std::vector<int>& indices = stateClips_[state];
    if (indices.empty()) return 0;
    if (indices.size() == 1) return clips_[indices[0]].clip->length;
    float longest = 0;  // a blend's clips play at their own pace; its exit time follows the longest
    for (int i : indices) longest = std::max(longest, clips_[i].clip->length);
    return longest;
}

float Animator::NormalizedTime(const Playing& p) const {
    if (!controller || p.state < 0 || bound_ != controller.get()) return 0;
    const float length = StateLength(p.state);
    return length > 0 ? p.time / length : 1.0f;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    if (t.hasExitTime) {
        const AnimatorState& from = controller->states[current_.state];
        float n = NormalizedTime(current_);
        // A looping state offers its exit once per loop, at the same point of each pass.
        if (from.loop && t.exitTime < 1) n -= std::floor(n);
        if (n < t.exitTime) return false;
    }
    for (const AnimatorCondition& c : t.conditions) {
        const float v = parameters_[c.parameterIndex].value;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::TryTransitions() {
    // "Any" transitions take precedence over the current state's own, as a designer expects an
    // interrupting trigger (a hit, a tap) to win over a state's ordinary exit.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller->transitions) {
            const bool fromAny = t.fromIndex < 0;
            if (pass == 0 ? !fromAny : t.fromIndex != current_.state) continue;
            if (!ConditionsHold(t)) continue;
            StartTransition(t);
            return;
        }
    }
}

void Animator::StartTransition(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (parameters_[c.parameterIndex].kind == AnimatorParameterType::Trigger)
            parameters_[c.parameterIndex].value = 0;
    if (t.duration <= 0) {
        current_ = {t.toIndex, 0};
        next_ = {};
        return;
    }
    next_ = {t.toIndex, 0};
    fadeElapsed_ = 0;
    fadeDuration_ = t.duration;
}

// ---- sampling --------------------------------------------------------------------------------

void Animator::Evaluate(float deltaTime) {
    if (bound_ != controller.get() || !bonesBound_) Rebind();
    RestoreBones();
    if (controller && current_.state >= 0) EvaluateClips(deltaTime);
    OnAnimatorIK.Raise(0);
    SolveIK();
}

void Animator::EvaluateClips(float deltaTime) {
    const float dt = deltaTime * speed;
    current_.time += dt * controller->states[current_.state].speed;
    if (next_.state >= 0) {
        next_.time += dt * controller->states[next_.state].speed;
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeDuration_) {
            current_ = next_;
            next_ = {};
        }
    }
    if (next_.state < 0) TryTransitions();

    for (Target& t : targets_) {
        std::fill(std::begin(t.sum), std::end(t.sum), 0.0f);
        std::fill(std::begin(t.weight), std::end(t.weight), 0.0f);
    }
    const float fade =
        next_.state >= 0 && fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 0;
    Sample(current_, 1 - fade);
    if (next_.state >= 0) Sample(next_, fade);
    WritePose();
}

void Animator::Sample(const Playing& p, float weight) {
    if (weight <= 0) return;
    const AnimatorState& state = controller->states[p.state];
    const std::vector<int>& indices = stateClips_[p.state];
    if (state.blendClips.empty()) {
        if (!indices.empty()) SampleClip(indices[0], p.time, state.loop, weight);
        return;
    }
    // Between the two clips whose thresholds enclose the parameter, by where it lies between
    // them; beyond the ends, the end clip alone.
    const float x = parameters_[state.blendParameterIndex].value;
    const std::size_t n = state.blendClips.size();
    if (n == 1 || x <= state.blendClips.front().threshold)
        return SampleClip(indices.front(), p.time, state.loop, weight);
    if (x >= state.blendClips.back().threshold) return SampleClip(indices.back(), p.time, state.loop, weight);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float lo = state.blendClips[i].threshold, hi = state.blendClips[i + 1].threshold;
        if (x > hi) continue;
        const float f = hi > lo ? (x - lo) / (hi - lo) : 1.0f;
        SampleClip(indices[i], p.time, state.loop, weight * (1 - f));
        SampleClip(indices[i + 1], p.time, state.loop, weight * f);
        return;
    }
}

void Animator::SampleClip(int boundClip, float stateTime, bool loop, float weight) {
    if (weight <= 0) return;
    const BoundClip& bound = clips_[boundClip];
    const float length = bound.clip->length;
    float t = 0;
    if (length > 0)
        t = loop ? std::fmod(std::max(stateTime, 0.0f), length) : std::clamp(stateTime, 0.0f, length);
    for (const Channel& c : bound.channels) {
        Target& target = targets_[c.target];
        target.sum[c.channel] += weight * c.curve->Evaluate(t);
        target.weight[c.channel] += weight;
    }
}

void Animator::WritePose() {
    for (Target& t : targets_) {
        if (!t.animated || !t.object) continue;
        float v[9];
        for (int c = 0; c < kTransformChannels; ++c) v[c] = t.sum[c] + (1 - t.weight[c]) * t.rest[c];
        switch (t.kind) {
            case Target::Kind::Transform: {
                Transform& tr = t.object->transform();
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

// ---- humanoid and IK -------------------------------------------------------------------------

void Animator::BindBones() {
    bonesBound_ = true;
    bones_ = {};
    constexpr auto& names = EnumNames<HumanBodyBones>::names;
    for (const auto& bone : humanBones) {
        // Named, not bound: the browser's compiler lets no lambda capture a structured binding.
        const std::string& name = bone.first;
        const auto& object = bone.second;
        auto it = std::find_if(names.begin(), names.end(), [&](const char* n) { return name == n; });
        if (it == names.end()) {
            Log::Error("Animator on " + gameObject().name() + ": humanBones names \"" + name +
                           "\", which is no bone of the humanoid skeleton",
                       this);
            continue;
        }
        BoneRest& rest = bones_[static_cast<std::size_t>(it - names.begin())];
        rest.object = object;
        if (SceneObject* o = object.get()) {
            rest.position = o->transform().localPosition();
            rest.rotation = o->transform().localRotation();
        }
    }
}

void Animator::RestoreBones() {
    for (const BoneRest& rest : bones_)
        if (SceneObject* o = rest.object.get()) {
            o->transform().SetLocalPosition(rest.position);
            o->transform().SetLocalRotation(rest.rotation);
        }
}

bool Animator::isHuman() const {
    return !humanBones.empty();
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    if (!bonesBound_) BindBones();
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) return nullptr;
    SceneObject* o = bones_[i].object.get();
    return o ? &o->transform() : nullptr;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight) {
    look_.weight = weight;
    look_.body = bodyWeight;
    look_.head = headWeight;
}

void Animator::SetLookAtPosition(const Vec3& position) {
    look_.position = position;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
    goals_[static_cast<int>(goal)].position = position;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].positionWeight = weight;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    goals_[static_cast<int>(goal)].rotation = rotation;
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[static_cast<int>(goal)].rotationWeight = weight;
}

void Animator::SetIKHintPosition(AvatarIKHint hint, const Vec3& position) {
    goals_[static_cast<int>(hint)].hint = position;
}

void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    goals_[static_cast<int>(hint)].hintWeight = weight;
}

void Animator::SetBoneLocalRotation(HumanBodyBones bone, const Quat& localRotation) {
    const int i = static_cast<int>(bone);
    if (i < 0 || i >= kHumanBoneCount) return;
    boneOverride_[i] = localRotation;
    boneOverridden_ |= 1u << i;
}

void Animator::SolveIK() {
    auto bone = [&](HumanBodyBones b) -> Transform* {
        SceneObject* o = bones_[static_cast<int>(b)].object.get();
        return o ? &o->transform() : nullptr;
    };
    for (int i = 0; i < kHumanBoneCount; ++i)
        if (boneOverridden_ & (1u << i))
            if (Transform* t = bone(static_cast<HumanBodyBones>(i))) t->SetLocalRotation(boneOverride_[i]);
    boneOverridden_ = 0;

    if (look_.weight > 0) {
        // How far each bone turns to look: a spine and a chest a little each, the head on its neck
        // as far as a neck nods.
        Transform* body[] = {bone(HumanBodyBones::Spine), bone(HumanBodyBones::Chest)};
        constexpr float kBodyTurn[] = {12, 15};
        constexpr float kHeadTurn = 45;
        SolveLookAt(body, kBodyTurn, 2, bone(HumanBodyBones::Head), kHeadTurn, look_.position, look_.weight,
                    look_.body, look_.head);
    }
    for (int g = 0; g < kIKGoalCount; ++g) {
        const TwoBoneGoal& goal = goals_[g];
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        const auto limb = LimbBones(static_cast<AvatarIKGoal>(g));
        Transform *upper = bone(limb[0]), *lower = bone(limb[1]), *end = bone(limb[2]);
        if (!upper || !lower || !end) continue;
        // A straight leg bends its knee the way the thigh faces, a straight arm its elbow back.
        const bool leg =
            g == static_cast<int>(AvatarIKGoal::LeftFoot) || g == static_cast<int>(AvatarIKGoal::RightFoot);
        SolveTwoBone(*upper, *lower, *end, goal, leg ? upper->forward() : -upper->forward());
    }
}

// ---- lifecycle -------------------------------------------------------------------------------

void Animator::OnEnable() {
    // Coming back on starts the controller over from its default state, parameters kept.
    if (bound_ && bound_ == controller.get()) {
        current_ = {controller->defaultStateIndex(), 0};
        next_ = {};
    }
    gameObject().scene()->Service<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (Scene* scene = gameObject().scene())
        if (AnimationSystem* system = scene->FindService<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine
