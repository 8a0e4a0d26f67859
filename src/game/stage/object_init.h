#pragma once
// The stage-object kinds a respawn re-initialises, in their fixed order. ObjectTypeCheckInit
// walks this table for each object; each stage-object kind adds its row when it is built.
#include <span>

namespace gloam {

class CPlayer;
class GameObject;

struct ObjectInitKind {
    /// Place in the order of re-initialisation (1 is first).
    int order = 0;
    /// Re-initialises the kind's component on the object when it carries one.
    void (*init)(GameObject& object, CPlayer* player) = nullptr;
};

/// Re-initialises the first T on the object, if any.
template <class T>
void initFirst(GameObject& object, CPlayer* /*player*/);

/// The kinds, ordered.
std::span<const ObjectInitKind> objectInitKinds();

/// Tests: adds a kind at its place for as long as the guard lives.
class ScopedObjectInitKind {
public:
    explicit ScopedObjectInitKind(ObjectInitKind kind);
    ~ScopedObjectInitKind();
    ScopedObjectInitKind(const ScopedObjectInitKind&) = delete;
    ScopedObjectInitKind& operator=(const ScopedObjectInitKind&) = delete;

private:
    ObjectInitKind kind_;
};

} // namespace gloam

#include "platform/core/game_object.h"

template <class T>
void gloam::initFirst(GameObject& object, CPlayer* /*player*/)
{
    if (T* component = object.getComponent<T>())
        component->init();
}
