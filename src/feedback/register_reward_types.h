#pragma once
namespace engine {
class TypeRegistry;
}

// Text bubbles, coins and the rewards that drive them.
void RegisterRewardTypes(engine::TypeRegistry& registry);
