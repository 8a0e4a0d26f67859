#pragma once
// A headless engine with a physics world, scenes from JSON text, and a component that writes
// down every contact report its object receives.
#include "platform/physics/physics.h"
#include "support/test_engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gloam::test {

/// "enter Key", "stay Key", "exit Key" for triggers, "hit Key" and "part Key" for collisions.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    Collision2D lastCollision;

    void onTriggerEnter2D(Collider2D& other) override { note("enter", other); }
    void onTriggerStay2D(Collider2D& other) override { note("stay", other); }
    void onTriggerExit2D(Collider2D& other) override { note("exit", other); }
    void onCollisionEnter2D(const Collision2D& c) override
    {
        lastCollision = c;
        note("hit", *c.collider);
    }
    void onCollisionExit2D(const Collision2D& c) override { note("part", *c.collider); }

    /// The events since the last call.
    std::vector<std::string> take() { return std::exchange(events, {}); }

private:
    void note(const char* what, Collider2D& other) { events.push_back(std::string(what) + " " + other.gameObject().name()); }
};

struct PhysicsFixture : ::testing::Test {
    TestEngine te;
    PhysicsWorld& world;

    PhysicsFixture() : world(static_cast<PhysicsWorld&>(te.engine().addSystem(std::make_unique<PhysicsWorld>()))) {}

    /// Builds the objects of a scene file ({"objects": [...]}) into the active scene.
    void load(const std::string& objectsJson) { te.load("{\"objects\": " + objectsJson + "}"); }
    GameObject& object(const std::string& name)
    {
        GameObject* o = te.engine().find(name);
        if (!o)
            ADD_FAILURE() << "no active object " << name;
        return *o;
    }
    template <class T>
    T& component(const std::string& name)
    {
        T* c = object(name).getComponent<T>();
        if (!c)
            ADD_FAILURE() << name << " has no such component";
        return *c;
    }
    ContactLog& logOn(const std::string& name) { return object(name).addComponent<ContactLog>(); }
    /// Frames of 0.02 s: one physics step each.
    void steps(int n) { te.frames(n, 0.02); }
    Vec2 at(const std::string& name) { return object(name).transform().position().xy(); }
};

using Events = std::vector<std::string>;

} // namespace gloam::test
