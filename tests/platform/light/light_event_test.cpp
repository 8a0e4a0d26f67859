// The subscriber lists of a light's reports.
#include "light_fixture.h"

namespace gloam::test {
namespace {

// Reports are sent by invoking the event by hand, so no frame has to run and the calls depend on
// the subscriber list alone.
struct LightEventTest : LightTest {
    LightEventTest() { load(lampAndEye()); }
    void report() { light().onEnterEvent.invoke(object("Eye"), light()); }
    std::vector<std::string> calls;
    LightListener note(std::string name)
    {
        return [this, name](GameObject&, Light2D&) { calls.push_back(name); };
    }
};

TEST_F(LightEventTest, SubscribersAreCalledInTheOrderTheySubscribed)
{
    LightEvent& e = light().onEnterEvent;
    e.subscribe(note("a"));
    LightEvent::Handle b = e.subscribe(note("b"));
    e.subscribe(note("c"));
    report();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

    e.unsubscribe(b);
    calls.clear();
    report();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(e.subscriberCount(), 2u);
    // An empty listener is turned away with handle 0.
    EXPECT_EQ(e.subscribe(LightListener{}), 0u);
}

// The two kinds of change differ: a listener added during a report waits for the next one, while a
// removed one that has not yet been called is skipped at once.
TEST_F(LightEventTest, ChangesDuringAReportTakeEffectForTheNextOne)
{
    LightEvent& e = light().onEnterEvent;
    LightEvent::Handle last = 0;
    e.subscribe([&](GameObject&, Light2D&) {
        calls.push_back("first");
        // Many subscribes, so that the list must grow while this listener runs.
        for (int i = 0; i < 64; ++i)
            e.subscribe(note("late"));
        // Captured by reference, because the handle is assigned only after this listener has been
        // subscribed.
        e.unsubscribe(last);
    });
    last = e.subscribe(note("removed"));
    report();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    // The first listener and the 64 late ones; "removed" is gone.
    EXPECT_EQ(e.subscriberCount(), 65u);
}

// Removing the running listener must not make the report skip the one behind it, so "after" is
// called both times.
TEST_F(LightEventTest, ListenerMayUnsubscribeItself)
{
    LightEvent& e = light().onEnterEvent;
    LightEvent::Handle self = 0;
    self = e.subscribe([&](GameObject&, Light2D&) {
        calls.push_back("once");
        e.unsubscribe(self);
    });
    e.subscribe(note("after"));
    report();
    report();
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "after", "after"}));
}

} // namespace
} // namespace gloam::test
