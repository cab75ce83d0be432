/*
 * Tests the hotkey monitor THotKeySpy, its entry collection THotKeys and the entries THotKeyItem
 * against a RecordingRegistrar that logs each call as text: "register id flags code" or
 * "unregister id", where id is the entry's index, flags the modifier mask and code the virtual-key
 * code. Most tests attach one monitor to a TestOwner, add entries and drive them through
 * SetEnabled, SetModifiers and SetVirtKey, then compare the logged calls with Enabled, Registered,
 * State and DisplayText. Conditions such as combinations held elsewhere or refused releases are
 * set on the registrar before the steps, and Press delivers a press for an id. Further groups
 * cover modifier bit layouts, the key tables, presses, creation and destruction rules, loading and
 * copying.
 */
#include "app/HotKeySpy.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RecordingRegistrar.h"

namespace zelvo {
namespace {

using test::RecordingRegistrar;
using test::TestOwner;
using Calls = std::vector<std::string>;
using Step = std::function<void(THotKeyItem&)>;

// Enable, Mods and Key each wrap one setter call into a Step, so that the case table can list
// setter sequences as data. Each lambda captures its value by copy, so the table outlives the
// arguments.
Step Enable(bool value) {
  return [value](THotKeyItem& item) { item.SetEnabled(value); };
}
Step Mods(TModifiers value) {
  return [value](THotKeyItem& item) { item.SetModifiers(value); };
}
Step Key(TVirtKey value) {
  return [value](THotKeyItem& item) { item.SetVirtKey(value); };
}

// ---- The setters ----

struct SetterCase {
  const char* name;
  std::vector<Step> setup;                         // calls made here are not checked
  std::function<void(RecordingRegistrar&)> world;  // what the system is like before `setup`
  std::vector<Step> act;
  Calls calls;  // the registrar calls made by `act`
  // The expected Enabled, Registered, State and DisplayText after `act`.
  bool enabled;
  bool registered;
  THotKeyState state;
  std::string displayText;
};

// The table is a function-local static, built once on first use. State follows the table: Active
// when registered and enabled; Waiting when enabled but not registered, because there is no key or
// the registration was refused; Disabled whenever the entry is not enabled, even if a failed
// release left Registered true. Setting vkNone also disables the entry, and a later key does not
// enable it again. DisplayText joins the modifiers in Shift, Control, Alt, Win order, then adds
// "_" and the key name.
const std::vector<SetterCase>& SetterCases() {
  const auto none = [](RecordingRegistrar&) {};
  // The pair is modifier flags 2 (Control) and code 0x7B (F12), so registering Ctrl+F12 is
  // refused, as if another program held it.
  const auto ctrlF12Taken = [](RecordingRegistrar& r) { r.heldElsewhere.insert({2, 0x7B}); };
  // Every unregister call fails. The cases using this show that Registered stays true after
  // disabling, while a change of modifiers still registers again.
  const auto unregisterFails = [](RecordingRegistrar& r) { r.refuseUnregister = true; };
  // clang-format off
  static const std::vector<SetterCase> cases = {
      {"a new entry is enabled and holds nothing",
       {}, none, {}, {},
       true, false, THotKeyState::Waiting, "None"},
      {"modifiers then key register once the key is set",
       {}, none, {Mods({moControl}), Key(vkF12)}, {"register 0 2 123"},
       true, true, THotKeyState::Active, "Control_F12"},
      {"enabling an entry without a key registers nothing",
       {Enable(false)}, none, {Enable(true)}, {},
       true, false, THotKeyState::Waiting, "None"},
      {"setting the key to vkNone disables and releases the entry",
       {Mods({moControl}), Key(vkF12)}, none, {Key(vkNone)}, {"unregister 0"},
       false, false, THotKeyState::Disabled, "Control_None"},
      {"a key set after vkNone leaves the entry disabled",
       {Mods({moControl}), Key(vkF12), Key(vkNone)}, none, {Key(vkF11)}, {},
       false, false, THotKeyState::Disabled, "Control_F11"},
      {"enabling it again registers the new key",
       {Mods({moControl}), Key(vkF12), Key(vkNone), Key(vkF11)}, none, {Enable(true)}, {"register 0 2 122"},
       true, true, THotKeyState::Active, "Control_F11"},
      {"modifiers on a disabled entry are only stored",
       {Key(vkF12), Enable(false)}, none, {Mods({moAlt})}, {},
       false, false, THotKeyState::Disabled, "Alt_F12"},
      {"a key on a disabled entry is only stored",
       {Enable(false)}, none, {Key(vkA)}, {},
       false, false, THotKeyState::Disabled, "A"},
      {"modifiers on an active entry re-register it under the same id",
       {Key(vkF12)}, none, {Mods({moShift})}, {"unregister 0", "register 0 4 123"},
       true, true, THotKeyState::Active, "Shift_F12"},
      {"a key on an active entry re-registers it under the same id",
       {Key(vkF12)}, none, {Key(vkA)}, {"unregister 0", "register 0 0 65"},
       true, true, THotKeyState::Active, "A"},
      {"disabling an active entry releases it",
       {Key(vkF12)}, none, {Enable(false)}, {"unregister 0"},
       false, false, THotKeyState::Disabled, "F12"},
      {"enabling a disabled entry with a key registers it",
       {Key(vkF12), Enable(false)}, none, {Enable(true)}, {"register 0 0 123"},
       true, true, THotKeyState::Active, "F12"},
      {"unchanged Enabled makes no call",
       {Key(vkF12)}, none, {Enable(true)}, {},
       true, true, THotKeyState::Active, "F12"},
      {"unchanged Enabled on a disabled entry makes no call",
       {Key(vkF12), Enable(false)}, none, {Enable(false)}, {},
       false, false, THotKeyState::Disabled, "F12"},
      {"unchanged Modifiers make no call",
       {Mods({moControl, moAlt}), Key(vkF12)}, none, {Mods({moAlt, moControl})}, {},
       true, true, THotKeyState::Active, "ControlAlt_F12"},
      {"unchanged VirtKey makes no call",
       {Key(vkF12)}, none, {Key(vkF12)}, {},
       true, true, THotKeyState::Active, "F12"},
      {"unchanged vkNone makes no call",
       {}, none, {Key(vkNone)}, {},
       true, false, THotKeyState::Waiting, "None"},
      {"a refused registration leaves the entry waiting",
       {}, ctrlF12Taken, {Mods({moControl}), Key(vkF12)}, {"register 0 2 123"},
       true, false, THotKeyState::Waiting, "Control_F12"},
      {"a refused combination is not retried by an unchanged value",
       {Mods({moControl}), Key(vkF12)}, ctrlF12Taken, {Enable(true), Key(vkF12)}, {},
       true, false, THotKeyState::Waiting, "Control_F12"},
      {"a waiting entry is registered when its modifiers change",
       {Mods({moControl}), Key(vkF12)}, ctrlF12Taken, {Mods({moControl, moShift})}, {"register 0 6 123"},
       true, true, THotKeyState::Active, "ShiftControl_F12"},
      {"a failed release keeps Registered",
       {Key(vkF12)}, unregisterFails, {Enable(false)}, {"unregister 0"},
       false, true, THotKeyState::Disabled, "F12"},
      {"a failed release before re-registering still registers again",
       {Key(vkF12)}, unregisterFails, {Mods({moWin})}, {"unregister 0", "register 0 8 123"},
       true, true, THotKeyState::Active, "Win_F12"},
  };
  // clang-format on
  return cases;
}

// Each case gets a fresh registrar, owner and monitor. world is applied before setup, so setup's
// own registrations already meet the refusals. Calls are cleared after setup, so only the calls
// made by act are compared.
TEST(HotKeyItemSetters, EveryCase) {
  for (const SetterCase& c : SetterCases()) {
    SCOPED_TRACE(c.name);
    RecordingRegistrar registrar;
    TestOwner owner;
    THotKeySpy spy(&owner, registrar);
    THotKeyItem& item = spy.HotKeys().Add();
    c.world(registrar);
    for (const Step& step : c.setup) step(item);
    registrar.calls.clear();
    // A refused register or unregister must not surface as an exception from a setter.
    EXPECT_NO_THROW(for (const Step& step : c.act) step(item));
    EXPECT_EQ(registrar.calls, c.calls);
    EXPECT_EQ(item.Enabled(), c.enabled);
    EXPECT_EQ(item.Registered(), c.registered);
    EXPECT_EQ(item.State(), c.state);
    EXPECT_EQ(item.DisplayText(), c.displayText);
  }
}

TEST(HotKeyItemSetters, EachEntryRegistersUnderItsOwnIndex) {
  RecordingRegistrar registrar;
  TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  THotKeyItem& first = spy.HotKeys().Add();
  THotKeyItem& second = spy.HotKeys().Add();
  THotKeyItem& third = spy.HotKeys().Add();
  first.SetVirtKey(vkF1);
  second.SetVirtKey(vkF2);
  // The third wants the first's combination, which the first entry holds: it waits.
  third.SetVirtKey(vkF1);
  // Ids follow the entries' positions, 0 to 2, and codes 112 and 113 are F1 and F2. The third
  // entry's attempt is logged even though it fails, and it stays enabled and unregistered.
  EXPECT_EQ(registrar.calls, (Calls{"register 0 0 112", "register 1 0 113", "register 2 0 112"}));
  EXPECT_EQ(first.Index(), 0);
  EXPECT_EQ(second.Index(), 1);
  EXPECT_EQ(third.Index(), 2);
  EXPECT_TRUE(first.Registered());
  EXPECT_TRUE(second.Registered());
  EXPECT_FALSE(third.Registered());
  EXPECT_TRUE(third.Enabled());
}

// ---- Modifier sets ----

TEST(TModifiers, BitLayoutAndRegistrationFlags) {
  // byte is the set's own storage, with bit n for the modifier of ordinal n (Shift 0, Control 1,
  // Alt 2, Win 3). flags orders the same modifiers differently: {Shift, Alt} is byte 0x1|0x4 = 0x5
  // and flags 4|1 = 5, while {Shift, Control} is byte 0x3 but flags 4|2 = 6.
  struct Case {
    TModifiers set;
    uint8_t byte;
    unsigned flags;  // MOD_ALT 1, MOD_CONTROL 2, MOD_SHIFT 4, MOD_WIN 8
  };
  const Case cases[] = {
      {{}, 0x0, 0},
      {{moShift}, 0x1, 4},
      {{moControl}, 0x2, 2},
      {{moAlt}, 0x4, 1},
      {{moWin}, 0x8, 8},
      {{moShift, moAlt}, 0x5, 5},
      {{moShift, moControl}, 0x3, 6},
      {{moControl, moAlt}, 0x6, 3},
      {{moAlt, moWin}, 0xC, 9},
      {{moShift, moControl, moAlt, moWin}, 0xF, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.byte));
    EXPECT_EQ(c.set.Byte(), c.byte);
    EXPECT_EQ(ModifierFlags(c.set), c.flags);
    // FromByte must turn each byte back into the same set that Byte produced.
    EXPECT_EQ(TModifiers::FromByte(c.byte), c.set);
  }
  // These fix the ordinals and the one-byte size that the byte values in the table rely on.
  static_assert(moShift == 0 && moControl == 1 && moAlt == 2 && moWin == 3);
  static_assert(sizeof(TModifiers) == 1);
}

// ---- Display text ----

TEST(HotKeyItemDisplayText, NamesTheCombination) {
  struct Case {
    TModifiers modifiers;
    TVirtKey key;
    const char* text;
  };
  // Whatever order the set is written in, modifiers are named in Shift, Control, Alt, Win order,
  // joined without a separator, followed by "_" and the key name. With no modifiers only the key
  // name appears, so vkNone alone is "None".
  const Case cases[] = {
      {{moControl}, vkF12, "Control_F12"},
      {{}, vkEscape, "Escape"},
      {{moShift, moAlt}, vkA, "ShiftAlt_A"},
      {{}, vkNone, "None"},
      {{moWin, moAlt, moControl, moShift}, vk0, "ShiftControlAltWin_0"},
      {{moWin}, vkNumpad5, "Win_Numpad5"},
      {{moControl}, vkNone, "Control_None"},
      {{moAlt}, vkApps, "Alt_Apps"},
  };
  THotKeys settings;  // not held by a monitor: nothing is registered
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case adds a fresh entry to the same collection rather than reusing one.
    THotKeyItem& item = settings.Add();
    item.SetModifiers(c.modifiers);
    item.SetVirtKey(c.key);
    EXPECT_EQ(item.DisplayText(), c.text);
  }
}

// ---- Keys ----

TEST(TVirtKey, OrdinalsNamesAndVirtualKeyCodes) {
  struct Case {
    TVirtKey key;
    int ordinal;
    const char* name;
    unsigned code;
  };
  // Ordinals run without gaps from vkNone 0 to vkApps 102, while the codes do not. vkApps is last
  // in order, yet its code 0x5D lies between Z and Numpad0, and codes skip values, as between
  // Select 0x29 and Execute 0x2B.
  const Case cases[] = {
      {vkNone, 0, "None", 0x00},
      {vkCancel, 1, "Cancel", 0x03},
      {vkBack, 2, "Back", 0x08},
      {vkTab, 3, "Tab", 0x09},
      {vkClear, 4, "Clear", 0x0C},
      {vkReturn, 5, "Return", 0x0D},
      {vkPause, 6, "Pause", 0x13},
      {vkCapital, 7, "Capital", 0x14},
      {vkEscape, 8, "Escape", 0x1B},
      {vkSpace, 9, "Space", 0x20},
      {vkPrior, 10, "Prior", 0x21},
      {vkNext, 11, "Next", 0x22},
      {vkEnd, 12, "End", 0x23},
      {vkHome, 13, "Home", 0x24},
      {vkLeft, 14, "Left", 0x25},
      {vkUp, 15, "Up", 0x26},
      {vkRight, 16, "Right", 0x27},
      {vkDown, 17, "Down", 0x28},
      {vkSelect, 18, "Select", 0x29},
      {vkExecute, 19, "Execute", 0x2B},
      {vkSnapshot, 20, "Snapshot", 0x2C},
      {vkInsert, 21, "Insert", 0x2D},
      {vkDelete, 22, "Delete", 0x2E},
      {vkHelp, 23, "Help", 0x2F},
      {vk0, 24, "0", 0x30},
      {vk9, 33, "9", 0x39},
      {vkA, 34, "A", 0x41},
      {vkZ, 59, "Z", 0x5A},
      {vkNumpad0, 60, "Numpad0", 0x60},
      {vkNumpad9, 69, "Numpad9", 0x69},
      {vkMultiply, 70, "Multiply", 0x6A},
      {vkAdd, 71, "Add", 0x6B},
      {vkSeparator, 72, "Separator", 0x6C},
      {vkSubtract, 73, "Subtract", 0x6D},
      {vkDecimal, 74, "Decimal", 0x6E},
      {vkDivide, 75, "Divide", 0x6F},
      {vkF1, 76, "F1", 0x70},
      {vkF12, 87, "F12", 0x7B},
      {vkF13, 88, "F13", 0x7C},
      {vkF24, 99, "F24", 0x87},
      {vkNumlock, 100, "Numlock", 0x90},
      {vkScroll, 101, "Scroll", 0x91},
      {vkApps, 102, "Apps", 0x5D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(static_cast<int>(c.key), c.ordinal);
    EXPECT_STREQ(VirtKeyName(c.key), c.name);
    EXPECT_EQ(VirtualKeyCode(c.key), c.code);
  }
  // 103 keys, for ordinals 0 through 102.
  EXPECT_EQ(kVirtKeyCount, 103);
}

// The table only samples the ends of each run; this checks every member. In the digits, letters,
// Numpad0-9 and F1-F24, consecutive ordinals have consecutive codes, so vkF1 + 11 is F12 at 0x70 +
// 11 = 0x7B.
TEST(TVirtKey, DigitsLettersAndFunctionKeysRunInOrder) {
  for (int i = 0; i < 10; ++i) {
    const auto key = static_cast<TVirtKey>(vk0 + i);
    EXPECT_EQ(VirtualKeyCode(key), 0x30u + i);
    EXPECT_EQ(VirtKeyName(key), std::string(1, char('0' + i)));
    EXPECT_EQ(VirtualKeyCode(static_cast<TVirtKey>(vkNumpad0 + i)), 0x60u + i);
  }
  for (int i = 0; i < 26; ++i) {
    const auto key = static_cast<TVirtKey>(vkA + i);
    EXPECT_EQ(VirtualKeyCode(key), 0x41u + i);
    EXPECT_EQ(VirtKeyName(key), std::string(1, char('A' + i)));
  }
  for (int i = 0; i < 24; ++i) {
    const auto key = static_cast<TVirtKey>(vkF1 + i);
    EXPECT_EQ(VirtualKeyCode(key), 0x70u + i);
    EXPECT_EQ(VirtKeyName(key), "F" + std::to_string(i + 1));
  }
}

TEST(TVirtKey, EveryKeyHasItsOwnNameAndCode) {
  std::set<std::string> names;
  std::set<unsigned> codes;
  // Starting at 1 skips vkNone, the one key whose code is 0.
  for (int i = 1; i < kVirtKeyCount; ++i) {
    const auto key = static_cast<TVirtKey>(i);
    names.insert(VirtKeyName(key));
    codes.insert(VirtualKeyCode(key));
    EXPECT_NE(VirtualKeyCode(key), 0u) << VirtKeyName(key);
  }
  // Sets of size kVirtKeyCount - 1 = 102 show that no two keys share a name or a code.
  EXPECT_EQ(names.size(), size_t(kVirtKeyCount - 1));
  EXPECT_EQ(codes.size(), size_t(kVirtKeyCount - 1));
}

// ---- Presses ----

TEST(THotKeySpyPresses, EntryCallbackThenMonitorCallback) {
  RecordingRegistrar registrar;
  TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  std::vector<std::string> log;
  THotKeyItem& first = spy.HotKeys().Add();
  THotKeyItem& second = spy.HotKeys().Add();
  first.SetVirtKey(vkF1);
  second.SetVirtKey(vkF2);
  // The entry's callback receives the monitor, not the entry, as sender.
  first.SetOnHotKey([&](THotKeySpy* sender) {
    EXPECT_EQ(sender, &spy);
    log.push_back("entry 0");
  });
  spy.SetOnHotKeys([&](THotKeySpy* sender, uint16_t index) {
    EXPECT_EQ(sender, &spy);
    log.push_back("monitor " + std::to_string(index));
  });

  // Press(0) runs entry 0's own callback first, then the monitor's callback with index 0.
  registrar.Press(0);
  EXPECT_EQ(log, (std::vector<std::string>{"entry 0", "monitor 0"}));

  // The second entry has no callback of its own: only the monitor's runs.
  log.clear();
  registrar.Press(1);
  EXPECT_EQ(log, (std::vector<std::string>{"monitor 1"}));

  // Only the low 16 bits name the entry.
  log.clear();
  // 0x10001 has low 16 bits of 1, so it reaches entry 1.
  registrar.Press(0x10001);
  EXPECT_EQ(log, (std::vector<std::string>{"monitor 1"}));

  // An id that names no entry is ignored.
  log.clear();
  registrar.Press(2);
  // 2 is one past the last entry, and -1 reduces to 0xFFFF in 16 bits; neither names an entry.
  registrar.Press(-1);
  EXPECT_TRUE(log.empty());
}

TEST(THotKeySpyPresses, WithoutCallbacksNothingHappens) {
  RecordingRegistrar registrar;
  TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  spy.HotKeys().Add().SetVirtKey(vkF12);
  registrar.calls.clear();
  // With no entry callback and no monitor callback set, a press neither throws nor calls the
  // registrar.
  EXPECT_NO_THROW(registrar.Press(0));
  EXPECT_TRUE(registrar.calls.empty());
}

// ---- Creation and destruction ----

TEST(THotKeySpyCreation, OwnerMustBeAFormWithoutAMonitor) {
  // hasOwner false passes nullptr, form sets whether TestOwner reports itself a form, and
  // holdsMonitor attaches a first monitor with one registered entry before the second is tried.
  struct Case {
    const char* name;
    bool hasOwner;
    bool form;
    bool holdsMonitor;
    const char* error;
  };
  const Case cases[] = {
      {"no owner", false, false, false, "The owner of THotKeySpy must be a form"},
      {"owner is not a form", true, false, false, "The owner of THotKeySpy must be a form"},
      {"form already holds a monitor", true, true, true, "No more than one THotKeySpy-component on a form"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingRegistrar registrar;
    TestOwner owner(c.form);
    std::unique_ptr<THotKeySpy> first;
    if (c.holdsMonitor) {
      first = std::make_unique<THotKeySpy>(&owner, registrar);
      first->HotKeys().Add().SetVirtKey(vkF12);
    }
    int firstPresses = 0;
    if (first) first->SetOnHotKeys([&](THotKeySpy*, uint16_t) { ++firstPresses; });
    try {
      // The second monitor's constructor must throw, and the owner must not end up pointing at it.
      THotKeySpy second(c.hasOwner ? &owner : nullptr, registrar);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
    // The owner keeps what it held, and presses still reach the first monitor.
    EXPECT_EQ(owner.HotKeySpy(), first.get());
    registrar.Press(0);
    EXPECT_EQ(firstPresses, c.holdsMonitor ? 1 : 0);
  }
}

TEST(THotKeySpyCreation, FormRemembersItsMonitorUntilItIsDestroyed) {
  RecordingRegistrar registrar;
  TestOwner owner;
  {
    THotKeySpy spy(&owner, registrar);
    EXPECT_EQ(owner.HotKeySpy(), &spy);
    EXPECT_EQ(spy.Owner(), &owner);
    EXPECT_EQ(spy.HotKeys().Count(), 0);
    EXPECT_EQ(spy.HotKeys().Owner(), &spy);
  }
  // Destroying the monitor clears the owner's pointer, so a new monitor can attach to the same
  // owner.
  EXPECT_EQ(owner.HotKeySpy(), nullptr);
  THotKeySpy again(&owner, registrar);
  EXPECT_EQ(owner.HotKeySpy(), &again);
}

TEST(THotKeySpyDestruction, ReleasesEveryRegistration) {
  RecordingRegistrar registrar;
  TestOwner owner;
  int presses = 0;
  {
    THotKeySpy spy(&owner, registrar);
    spy.SetOnHotKeys([&](THotKeySpy*, uint16_t) { ++presses; });
    spy.HotKeys().Add().SetVirtKey(vkF1);
    THotKeyItem& disabled = spy.HotKeys().Add();
    disabled.SetVirtKey(vkF2);
    disabled.SetEnabled(false);
    spy.HotKeys().Add().SetVirtKey(vkF3);
    registrar.calls.clear();
  }
  // Last entry first; the disabled one holds nothing.
  EXPECT_EQ(registrar.calls, (Calls{"unregister 2", "unregister 0"}));
  // held is the registrar's set of current registrations; empty means every registration was
  // released.
  EXPECT_TRUE(registrar.held.empty());
  // A press that arrives after the monitor is gone goes nowhere.
  registrar.Press(0);
  EXPECT_EQ(presses, 0);
}

// ---- Loading and copying ----

TEST(THotKeySpyLoading, MainWindowEntriesAppliedThroughTheSetters) {
  RecordingRegistrar registrar;
  TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  // Property by property, in the order Enabled, Modifiers, VirtKey.
  THotKeyItem& first = spy.HotKeys().Add();
  first.SetEnabled(true);
  first.SetModifiers({moControl});
  first.SetVirtKey(vkF12);
  THotKeyItem& second = spy.HotKeys().Add();
  second.SetEnabled(false);
  second.SetModifiers({});
  second.SetVirtKey(vkEscape);
  // Only the first entry registers, at the moment its key is set. The second is disabled before
  // its key arrives, so nothing is called for it.
  EXPECT_EQ(registrar.calls, (Calls{"register 0 2 123"}));

  spy.FinishLoading();
  // For each enabled entry with a key, FinishLoading releases any registration the entry holds and
  // then registers it again. That gives the unregister/register pair after the one made while
  // loading, the same three calls the main window's construction shows.
  EXPECT_EQ(registrar.calls, (Calls{"register 0 2 123", "unregister 0", "register 0 2 123"}));
  EXPECT_TRUE(first.Registered());
  EXPECT_FALSE(second.Enabled());
  EXPECT_FALSE(second.Registered());
  EXPECT_EQ(first.DisplayText(), "Control_F12");
  EXPECT_EQ(second.DisplayText(), "Escape");
}

TEST(THotKeySpyLoading, FinishLoadingRetriesWaitingEntriesAndSkipsDisabledOnes) {
  RecordingRegistrar registrar;
  registrar.heldElsewhere.insert({2, 0x7B});
  TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  THotKeyItem& waiting = spy.HotKeys().Add();
  waiting.SetModifiers({moControl});
  waiting.SetVirtKey(vkF12);
  THotKeyItem& disabled = spy.HotKeys().Add();
  disabled.SetEnabled(false);
  disabled.SetVirtKey(vkF5);
  THotKeyItem& noKey = spy.HotKeys().Add();
  // noKey is enabled by default but has vkNone as its key, so FinishLoading leaves it alone.
  ASSERT_FALSE(waiting.Registered());

  // The other program has let go in the meantime.
  registrar.heldElsewhere.clear();
  registrar.calls.clear();
  spy.FinishLoading();
  // Only the waiting entry is tried. It registers without an unregister first because it held
  // nothing; the disabled and keyless entries make no call.
  EXPECT_EQ(registrar.calls, (Calls{"register 0 2 123"}));
  EXPECT_TRUE(waiting.Registered());
  EXPECT_FALSE(disabled.Registered());
  EXPECT_TRUE(noKey.Enabled());
  EXPECT_FALSE(noKey.Registered());
}

TEST(THotKeyCopies, EntryCopiesEnabledThenModifiersThenKeyButNotTheCallback) {
  RecordingRegistrar registrar;
  TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  THotKeys settings;
  THotKeyItem& source = settings.Add();
  source.SetModifiers({moControl});
  source.SetVirtKey(vkF12);
  source.SetOnHotKey([](THotKeySpy*) {});

  THotKeyItem& target = spy.HotKeys().Add();
  // Assign applies Enabled, Modifiers and VirtKey through the target's setters in that order, so
  // the target's registrations follow the same rules as direct setting.
  target.Assign(source);
  // Modifiers arrive while the key is still vkNone, so the one registration has both.
  EXPECT_EQ(registrar.calls, (Calls{"register 0 2 123"}));
  EXPECT_TRUE(target.Registered());
  // The entry callback is not copied by Assign.
  EXPECT_FALSE(target.OnHotKey());

  // A disabled source: Enabled comes first and the rest is only stored.
  THotKeyItem& disabledSource = settings.Add();
  disabledSource.SetEnabled(false);
  disabledSource.SetModifiers({moAlt});
  disabledSource.SetVirtKey(vkA);
  THotKeyItem& second = spy.HotKeys().Add();
  registrar.calls.clear();
  second.Assign(disabledSource);
  EXPECT_TRUE(registrar.calls.empty());
  EXPECT_FALSE(second.Enabled());
  EXPECT_EQ(second.DisplayText(), "Alt_A");
}

TEST(THotKeyCopies, AssigningACollectionReplacesEveryEntry) {
  RecordingRegistrar registrar;
  TestOwner owner;
  THotKeySpy spy(&owner, registrar);
  spy.HotKeys().Add().SetVirtKey(vkF1);
  spy.HotKeys().Add().SetVirtKey(vkF2);

  THotKeys settings;
  THotKeyItem& only = settings.Add();
  only.SetModifiers({moShift});
  only.SetVirtKey(vkF3);
  registrar.calls.clear();
  spy.SetHotKeys(settings);
  // SetHotKeys releases the existing entries, last first, then rebuilds from the source, and the
  // single new entry registers as id 0 with Shift (flags 4) and F3 (code 114).
  EXPECT_EQ(registrar.calls, (Calls{"unregister 1", "unregister 0", "register 0 4 114"}));
  ASSERT_EQ(spy.HotKeys().Count(), 1);
  EXPECT_EQ(spy.HotKeys()[0].DisplayText(), "Shift_F3");
  EXPECT_TRUE(spy.HotKeys()[0].Registered());

  // Assigning a collection to itself changes nothing.
  registrar.calls.clear();
  spy.SetHotKeys(spy.HotKeys());
  // Assigning the collection to itself makes no registrar call and keeps the one entry.
  EXPECT_TRUE(registrar.calls.empty());
  EXPECT_EQ(spy.HotKeys().Count(), 1);
}

}  // namespace
}  // namespace zelvo
