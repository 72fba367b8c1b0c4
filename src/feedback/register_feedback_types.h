#pragma once
// Registers the feedback components and settings by class name for authored scenes.
namespace engine {
class TypeRegistry;
}

void RegisterFeedbackTypes(engine::TypeRegistry& registry);
