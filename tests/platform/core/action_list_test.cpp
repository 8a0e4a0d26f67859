/*
 * Builds ActionLists whose entries call operations on a Probe component, runs them, and checks
 * what was called, what stays in the list and what is logged. Each operation appends a letter to a
 * journal string, so the order of calls can be compared as text. Some operations change the
 * running list or throw, which tests how a run keeps its position. Probe reaches the journal and
 * the list through static pointers, so these must be set before run().
 */
#include "platform/core/action_list.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace gloam {
namespace {

// A component whose operations write into a shared journal and can change the list that runs them.
class Probe : public Component {
public:
    // Static because an entry's invoke receives just the component. Both pointers refer to objects
    // owned by the current test, so every test has to set them again.
    static inline std::string* journal = nullptr;
    static inline ActionList* list = nullptr;
    void a() { *journal += "a"; }
    void b() { *journal += "b"; }
    void c() { *journal += "c"; }
    void clearList() { *journal += "X"; list->clear(); }
    void dropFirst() { *journal += "D"; list->removeAt(0); }
    // The letter is written before the throw, so the journal shows that a failing call was made.
    void fail() { *journal += "F"; throw std::runtime_error("broken switch"); }
};

// Wraps a member function as the plain function pointer that ActionEntry::invoke takes. The cast
// is unchecked, so the entry's component must be a Probe.
template <void (Probe::*Fn)()>
void call(Component& c) { (static_cast<Probe&>(c).*Fn)(); }

// The op letter picks the operation in the switch below and matches the letter that operation
// writes.
struct Entry {
    char op;
    bool once;
};

struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::string calls;      // what runs, in order
    std::size_t remaining;  // entries left after the run
};

class ActionListCases : public ::testing::TestWithParam<Case> {};

TEST_P(ActionListCases, Run)
{
    Engine engine;
    GameObject& o = engine.activeScene().createObject("switch");
    Probe& probe = o.addComponent<Probe>();
    std::string journal;
    ActionList list;
    Probe::journal = &journal;
    // The same list that runs, so X and D change it in the middle of its own run.
    Probe::list = &list;
    for (const Entry& e : GetParam().entries) {
        ActionEntry entry;
        entry.target = &o;
        entry.component = &probe;
        entry.oneShot = e.once;
        entry.typeName = "Probe";
        entry.operation = "op";
        switch (e.op) {
        case 'a': entry.invoke = call<&Probe::a>; break;
        case 'b': entry.invoke = call<&Probe::b>; break;
        case 'c': entry.invoke = call<&Probe::c>; break;
        case 'X': entry.invoke = call<&Probe::clearList>; break;
        case 'D': entry.invoke = call<&Probe::dropFirst>; break;
        case 'F': entry.invoke = call<&Probe::fail>; break;
        }
        list.add(entry);
    }
    log::Capture capture;
    list.run();
    EXPECT_EQ(journal, GetParam().calls);
    EXPECT_EQ(list.size(), GetParam().remaining);
}

// In ShrinkingBeforeThePositionSkipsAhead, D runs at position 1 and leaves D, b, c; position 2 is
// now c, so b is skipped and three entries remain. A one-shot's own removal must not skip: after a
// is removed in OneShotRemovedAfterItsCall, b still runs.
INSTANTIATE_TEST_SUITE_P(
    Rules, ActionListCases,
    ::testing::Values(Case{"InOrder", {{'a', false}, {'b', false}, {'c', false}}, "abc", 3},
                      Case{"OneShotRemovedAfterItsCall", {{'a', true}, {'b', false}, {'c', true}}, "abc", 1},
                      Case{"ClearingTheListEndsTheRun", {{'a', false}, {'X', false}, {'c', false}}, "aX", 0},
                      // Removing an earlier entry moves the rest up: the run's position skips one.
                      Case{"ShrinkingBeforeThePositionSkipsAhead", {{'a', false}, {'D', false}, {'b', false}, {'c', false}},
                           "aDc", 3},
                      Case{"ShrinkingPastTheEndEndsTheRun", {{'a', false}, {'D', false}}, "aD", 1},
                      Case{"FailingCallIsLoggedAndTheRunGoesOn", {{'a', false}, {'F', false}, {'b', false}}, "aFb", 3},
                      Case{"FailingOneShotIsStillRemoved", {{'F', true}, {'b', false}}, "Fb", 1},
                      Case{"EmptyListRunsNothing", {}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One object with a probe and a list of one entry calling it.
struct OneEntry : ::testing::Test {
    // The order of these members matters: object is created in the engine's scene and probe on
    // object.
    Engine engine;
    GameObject& object = engine.activeScene().createObject("lever");
    Probe& probe = object.addComponent<Probe>();
    std::string journal;
    ActionList list;
    void add(void (*invoke)(Component&), const char* operation)
    {
        Probe::journal = &journal;
        Probe::list = &list;
        ActionEntry entry;
        entry.target = &object;
        entry.component = &probe;
        entry.invoke = invoke;
        entry.typeName = "Probe";
        entry.operation = operation;
        list.add(entry);
    }
};

TEST_F(OneEntry, FailureNamesTheOperationAndTheTarget)
{
    add(call<&Probe::fail>, "fail");
    log::Capture capture;
    list.run();
    EXPECT_TRUE(capture.contains("Probe.fail on \"lever\" failed: broken switch")) << capture.joined();
}

TEST_F(OneEntry, RemovedComponentIsLoggedNotCalled)
{
    add(call<&Probe::a>, "a");
    // The object stays, so a live target alone does not mean that the entry can be called.
    engine.activeScene().destroyComponent(probe);
    log::Capture capture;
    list.run();
    EXPECT_EQ(journal, "");
    EXPECT_TRUE(capture.contains("no longer exists"));
}

TEST_F(OneEntry, TargetFreedAtTheEndOfAFrameIsLoggedNotTouched)
{
    add(call<&Probe::a>, "a");
    engine.activeScene().destroy(object);
    // Removal waits for the end of the frame. After this the fixture's object and probe references
    // are dangling and must not be used.
    engine.frame(0.02); // the object is freed now
    log::Capture capture;
    list.run();
    EXPECT_EQ(journal, "");
    EXPECT_TRUE(capture.contains("no longer exists"));
}

} // namespace
} // namespace gloam
