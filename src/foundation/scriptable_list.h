#pragma once
// ScriptableList: an authored list held in a data asset and shared by everyone who refers to it.
// Indexing outside 0 .. Count() - 1 throws std::out_of_range and leaves the list as it was.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/asset.h"
#include "platform/fields.h"
#include "platform/math.h"

template <class T>
class ScriptableList : public engine::DataAsset {
public:
    using ElementType = T;

    std::vector<T> list;

    int Count() const { return static_cast<int>(list.size()); }

    T& operator[](int index) { return list.at(Position(index)); }
    const T& operator[](int index) const { return list.at(Position(index)); }

    void Describe(engine::Fields& f) override { f("list", list); }

private:
    // A negative index becomes a huge position, which at() rejects like any other.
    static std::size_t Position(int index) { return static_cast<std::size_t>(index); }
};

class ListOfInt : public ScriptableList<int> {
public:
    static constexpr const char* TypeName = "ListOfInt";
};
class ListOfString : public ScriptableList<std::string> {
public:
    static constexpr const char* TypeName = "ListOfString";
};
class ListOfVector3 : public ScriptableList<engine::Vec3> {
public:
    static constexpr const char* TypeName = "ListOfVector3";
};
class ListIfListsOfInt : public ScriptableList<std::shared_ptr<ListOfInt>> {
public:
    static constexpr const char* TypeName = "ListIfListsOfInt";
};
