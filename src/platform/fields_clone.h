#pragma once
// Cloning described fields: a clone assigns each field from the gathered source, and references
// into the source tree are remapped to the copy.
#include "platform/fields.h"

namespace engine {

template <class T>
void Fields::CloneField(T& field) {
    field = *static_cast<const T*>(source_->at(cursor_++));
    RemapValue(field);
}

template <class T>
void Fields::RemapValue(T& value) const {
    if constexpr (detail::IsRef<T>::value) {
        using Target = std::remove_pointer_t<decltype(value.get())>;
        auto it = remap_->find(value.get());
        if (it != remap_->end()) value = dynamic_cast<Target*>(it->second);
    } else if constexpr (detail::IsVector<T>::value || detail::IsArray<T>::value) {
        for (auto& element : value) RemapValue(element);
    } else if constexpr (detail::IsStringMap<T>::value) {
        for (auto& [key, element] : value) RemapValue(element);
    } else if constexpr (detail::IsBoundEvent<T>::value) {
        value.RemapCalls(*remap_);
    } else if constexpr (Describable<T>) {
        Fields inner = Remapper(*remap_);
        value.Describe(inner);
    }
}

}  // namespace engine
