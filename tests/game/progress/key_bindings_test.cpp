// The player's keys and buttons: the defaults, what a slot refuses, the stored text read back and
// the stored texts refused.
#include "game/progress/key_bindings.h"
#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "platform/services/temp_folder.h"

#include <gtest/gtest.h>

namespace gloam::test {
namespace {

using Slot = KeyBindings::Slot;
using Refusal = KeyBindings::Refusal;

// KeyBindings::store also makes its bindings the current ones, and those are static, so they
// outlive the test that stored them. The destructor puts the defaults back after each test, and no
// test inherits another's keys.
struct KeyBindingsTest : ::testing::Test {
    ~KeyBindingsTest() override { KeyBindings::set(KeyBindings::defaults()); }
    TempFolder folder;
};

// Looks each key up backwards, from key to slot, so a key missing from the defaults or bound to
// another action fails under its own name.
TEST_F(KeyBindingsTest, TheDefaultsAreTheGamesFirstKeysAndAController)
{
    const KeyBindings b = KeyBindings::defaults();
    struct Row {
        Key key;
        Action action;
    };
    for (const Row& r : {Row{Key::Left, Action::Left}, Row{Key::A, Action::Left}, Row{Key::Right, Action::Right},
                         Row{Key::D, Action::Right}, Row{Key::Space, Action::Jump}, Row{Key::W, Action::Jump},
                         Row{Key::Up, Action::Jump}, Row{Key::E, Action::Act}, Row{Key::LeftShift, Action::Act},
                         Row{Key::RightShift, Action::Act}, Row{Key::P, Action::Pause}, Row{Key::PadLeft, Action::Left},
                         Row{Key::StickLeft, Action::Left}, Row{Key::PadRight, Action::Right},
                         Row{Key::StickRight, Action::Right}, Row{Key::PadA, Action::Jump}, Row{Key::PadUp, Action::Jump},
                         Row{Key::PadX, Action::Act}, Row{Key::PadB, Action::Act}, Row{Key::PadStart, Action::Pause}}) {
        const auto slot = b.slotOf(r.key);
        // Stops the test here when the key has no slot, because the next two checks read through
        // the result.
        ASSERT_TRUE(slot) << keyName(r.key);
        EXPECT_EQ(slot->action, r.action) << keyName(r.key);
        // The lookup has to land on the right side of the action too: controller keys in a button
        // slot, keyboard keys in a key slot.
        EXPECT_EQ(slot->button, isPadKey(r.key)) << keyName(r.key);
    }
    // Escape and PadBack are keys that a slot refuses as reserved, while Return and J are merely
    // free.
    for (Key k : {Key::Escape, Key::PadBack, Key::Return, Key::J})
        EXPECT_FALSE(b.slotOf(k)) << keyName(k);
}

// One object is carried through the whole test, so order counts: the refusals must leave the
// defaults intact for the assignments after them, and the emptying at the end works on the result
// of those.
TEST_F(KeyBindingsTest, ASlotRefusesWhatItCannotTake)
{
    KeyBindings b = KeyBindings::defaults();
    // A slot is an action, whether it is a controller's button, and an index. This one holds Space
    // by default, which the "own key again" check relies on.
    const Slot jump0{Action::Jump, false, 0};
    Slot holder;
    struct Row {
        Slot slot;
        Key key;
        Refusal refusal;
    };
    // Covers the wrong kind in both directions, the reserved keys on both sides, and a key that
    // another action holds. The Taken row stands last, so that holder is read right after the call
    // that fills it.
    for (const Row& r : {Row{jump0, Key::PadY, Refusal::WrongKind}, Row{{Action::Jump, true, 0}, Key::J, Refusal::WrongKind},
                         Row{jump0, Key::Escape, Refusal::Reserved}, Row{jump0, Key::Backspace, Refusal::Reserved},
                         Row{jump0, Key::F11, Refusal::Reserved}, Row{jump0, Key::F12, Refusal::Reserved},
                         Row{{Action::Jump, true, 1}, Key::PadBack, Refusal::Reserved},
                         Row{jump0, Key::E, Refusal::Taken}}) {
        EXPECT_EQ(b.assign(r.slot, r.key, &holder), r.refusal) << keyName(r.key);
        EXPECT_EQ(b, KeyBindings::defaults()) << "a refusal changes nothing";
    }
    // A Taken refusal reports who has the key: E belongs to the first keyboard slot of Act.
    EXPECT_EQ(holder, (Slot{Action::Act, false, 0}));
    EXPECT_EQ(b.assign(jump0, Key::Space), Refusal::None) << "its own key again";
    EXPECT_EQ(b.assign(jump0, Key::J), Refusal::None);
    EXPECT_EQ(b.at(jump0), Key::J);
    // Assigning replaces what the slot held. J took the place of Space, which no other slot holds,
    // so Space is now free.
    EXPECT_FALSE(b.slotOf(Key::Space));
    // PadY was refused above only because the slot was for the keyboard; a controller slot takes
    // it.
    EXPECT_EQ(b.assign({Action::Pause, true, 1}, Key::PadY), Refusal::None);

    // Emptying: a pause keeps its one key, the controller's slots may all go.
    EXPECT_EQ(b.clear({Action::Pause, false, 0}), Refusal::LastKey);
    EXPECT_EQ(b.at({Action::Pause, false, 0}), Key::P);
    // Jump may lose this key because J still sits in its first slot.
    EXPECT_EQ(b.clear({Action::Jump, false, 1}), Refusal::None);
    EXPECT_EQ(b.clear({Action::Pause, true, 0}), Refusal::None);
    EXPECT_EQ(b.clear({Action::Pause, true, 1}), Refusal::None);
}

TEST_F(KeyBindingsTest, StoredBesideTheSaveRecordAndReadBack)
{
    Prefs prefs(folder.path());
    EXPECT_EQ(KeyBindings::load(prefs), KeyBindings::defaults()) << "nothing stored";
    KeyBindings b = KeyBindings::defaults();
    // Two replaced bindings and one emptied slot: the emptied one must come back empty, not filled
    // from the defaults again.
    ASSERT_EQ(b.assign({Action::Jump, false, 0}, Key::J), Refusal::None);
    ASSERT_EQ(b.assign({Action::Act, true, 1}, Key::PadRightTrigger), Refusal::None);
    ASSERT_EQ(b.clear({Action::Left, false, 1}), Refusal::None);
    // A neighbour under another key, there to show that storing the bindings leaves it alone.
    ASSERT_TRUE(prefs.set("gamestate", "record"));
    EXPECT_TRUE(KeyBindings::store(prefs, b));
    EXPECT_EQ(KeyBindings::current(), b);
    // Reads through a second Prefs on the same folder, so the bindings have to come from what was
    // written there.
    EXPECT_EQ(KeyBindings::load(Prefs(folder.path())), b);
    EXPECT_EQ(prefs.get("gamestate"), "record");

    // An action left out keeps its defaults.
    KeyBindings partial;
    std::string error;
    ASSERT_TRUE(KeyBindings::parse(R"({"jump": {"keys": ["j"]}})", partial, error)) << error;
    EXPECT_EQ(partial.at({Action::Jump, false, 0}), Key::J);
    // Naming "keys" replaces the action's whole keyboard list, so the second slot is empty, which
    // at() reports as Key::Count. The buttons were not named and keep PadA.
    EXPECT_EQ(partial.at({Action::Jump, false, 1}), Key::Count);
    EXPECT_EQ(partial.at({Action::Jump, true, 0}), Key::PadA);
    EXPECT_EQ(partial.at({Action::Act, false, 0}), Key::E);
}

TEST_F(KeyBindingsTest, AStoredTextThatCannotBeUsedIsRefusedNamingTheEntry)
{
    struct Row {
        const char* text;
        const char* error;
    };
    // Each error is a fragment that the message must contain, with the path to the entry where
    // there is one. In the last row only jump is given, yet "e" clashes with the default key of
    // Act: duplicates are looked for among the complete bindings, with the defaults of the actions
    // left out.
    for (const Row& r : {
             Row{"[", "line 1"},
             Row{"[]", "not an object of actions"},
             Row{R"({"fly": {}})", "\"fly\" is no action"},
             Row{R"({"jump": ["j"]})", "\"jump\" must be {\"keys\""},
             Row{R"({"jump": {"keys": "j"}})", "jump.keys must be a list of at most 3 names"},
             Row{R"({"jump": {"keys": ["j", "k", "l", "m"]}})", "jump.keys must be a list of at most 3 names"},
             Row{R"({"jump": {"keys": ["jay"]}})", "jump.keys[0]: \"jay\" is no key's name"},
             Row{R"({"jump": {"keys": ["pad-a"]}})", "jump.keys[0]: \"pad-a\" is a controller's button, not a key"},
             Row{R"({"jump": {"buttons": ["j"]}})", "jump.buttons[0]: \"j\" is a keyboard key"},
             Row{R"({"jump": {"keys": ["escape"]}})", "jump.keys[0]: \"escape\" is kept by the game"},
             Row{R"({"jump": {"keys": ["e"]}})", "\"e\" is bound more than once (first for jump)"},
         }) {
        KeyBindings b;
        std::string error;
        EXPECT_FALSE(KeyBindings::parse(r.text, b, error)) << r.text;
        EXPECT_NE(error.find(r.error), std::string::npos) << r.text << ": " << error;
    }
    Prefs prefs(folder.path());
    ASSERT_TRUE(prefs.set(KeyBindings::kPrefsKey, R"({"jump": {"keys": ["jay"]}})"));
    // The capture has to exist before the load, or the warning would be missed.
    log::Capture capture;
    EXPECT_EQ(KeyBindings::load(prefs), KeyBindings::defaults());
    EXPECT_TRUE(capture.contains("\"controls\"")) << capture.joined();
    EXPECT_TRUE(capture.contains("\"jay\" is no key's name")) << capture.joined();
    // Falling back to the defaults must not overwrite the stored text, so a player can still
    // correct it by hand.
    EXPECT_EQ(prefs.get(KeyBindings::kPrefsKey), R"({"jump": {"keys": ["jay"]}})");
}

} // namespace
} // namespace gloam::test
