/*
 * Builds a small tree holding two objects of the same name and checks which one the search below a
 * given object returns, then sets that against the scene's own lookup by name.
 */
#include "game/helpers.h"

#include "platform/core/engine.h"

#include <gtest/gtest.h>

namespace gloam {
namespace {

// root
//   a (inactive)
//     target  <- first in depth-first order
//   target
TEST(EtcTest, DescendantSearchIsDepthFirstAndIncludesInactiveObjects)
{
    Engine engine;
    Scene& s = engine.activeScene();
    GameObject& root = s.createObject("root");
    GameObject& a = s.createObject("a", &root);
    GameObject& deep = s.createObject("target", &a);
    GameObject& shallow = s.createObject("target", &root);
    // Deactivating a also hides deep beneath it, which separates the two lookups: the descendant
    // search still returns deep, the scene's find passes on to shallow.
    a.setActive(false);

    EXPECT_EQ(Etc::getChildGameObject(&root, "target"), &deep);
    EXPECT_NE(Etc::getChildGameObject(&root, "target"), &shallow);
    EXPECT_EQ(Etc::getChildGameObject(&root, "root"), &root);
    EXPECT_EQ(Etc::getChildGameObject(&a, "target"), &deep);
    EXPECT_EQ(Etc::getChildGameObject(&root, "missing"), nullptr);
    EXPECT_EQ(Etc::getChildGameObject(nullptr, "root"), nullptr);
    // The scene-wide lookup only sees active objects.
    EXPECT_EQ(s.find("target"), &shallow);
    EXPECT_EQ(s.find("a"), nullptr);
}

} // namespace
} // namespace gloam
