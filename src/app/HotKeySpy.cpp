/*
 * Turns the header's key and modifier enums into Win32 codes and keeps each hotkey entry's
 * registration in step with its settings. An entry reaches the registrar through its collection's
 * monitor and registers under its own position in the collection, so entries of a collection
 * without a monitor never register. The modifier and key setters release and register an enabled
 * entry again. The monitor's FinishLoading does the same for every enabled entry in index order.
 * Presses come back through the registrar's handler as an id whose low 16 bits pick the entry.
 */
#include "app/HotKeySpy.h"

#include <algorithm>
#include <stdexcept>

namespace zelvo {

namespace {

struct KeyEntry {
  const char* name;
  uint8_t code;  // Windows virtual-key code
};

// Indexed by TVirtKey.
constexpr KeyEntry kKeys[kVirtKeyCount] = {
    {"None", 0x00},     {"Cancel", 0x03},  {"Back", 0x08},      {"Tab", 0x09},      {"Clear", 0x0C},
    {"Return", 0x0D},   {"Pause", 0x13},   {"Capital", 0x14},   {"Escape", 0x1B},   {"Space", 0x20},
    {"Prior", 0x21},    {"Next", 0x22},    {"End", 0x23},       {"Home", 0x24},     {"Left", 0x25},
    {"Up", 0x26},       {"Right", 0x27},   {"Down", 0x28},      {"Select", 0x29},   {"Execute", 0x2B},
    {"Snapshot", 0x2C}, {"Insert", 0x2D},  {"Delete", 0x2E},    {"Help", 0x2F},     {"0", 0x30},
    {"1", 0x31},        {"2", 0x32},       {"3", 0x33},         {"4", 0x34},        {"5", 0x35},
    {"6", 0x36},        {"7", 0x37},       {"8", 0x38},         {"9", 0x39},        {"A", 0x41},
    {"B", 0x42},        {"C", 0x43},       {"D", 0x44},         {"E", 0x45},        {"F", 0x46},
    {"G", 0x47},        {"H", 0x48},       {"I", 0x49},         {"J", 0x4A},        {"K", 0x4B},
    {"L", 0x4C},        {"M", 0x4D},       {"N", 0x4E},         {"O", 0x4F},        {"P", 0x50},
    {"Q", 0x51},        {"R", 0x52},       {"S", 0x53},         {"T", 0x54},        {"U", 0x55},
    {"V", 0x56},        {"W", 0x57},       {"X", 0x58},         {"Y", 0x59},        {"Z", 0x5A},
    {"Numpad0", 0x60},  {"Numpad1", 0x61}, {"Numpad2", 0x62},   {"Numpad3", 0x63},  {"Numpad4", 0x64},
    {"Numpad5", 0x65},  {"Numpad6", 0x66}, {"Numpad7", 0x67},   {"Numpad8", 0x68},  {"Numpad9", 0x69},
    {"Multiply", 0x6A}, {"Add", 0x6B},     {"Separator", 0x6C}, {"Subtract", 0x6D}, {"Decimal", 0x6E},
    {"Divide", 0x6F},   {"F1", 0x70},      {"F2", 0x71},        {"F3", 0x72},       {"F4", 0x73},
    {"F5", 0x74},       {"F6", 0x75},      {"F7", 0x76},        {"F8", 0x77},       {"F9", 0x78},
    {"F10", 0x79},      {"F11", 0x7A},     {"F12", 0x7B},       {"F13", 0x7C},      {"F14", 0x7D},
    {"F15", 0x7E},      {"F16", 0x7F},     {"F17", 0x80},       {"F18", 0x81},      {"F19", 0x82},
    {"F20", 0x83},      {"F21", 0x84},     {"F22", 0x85},       {"F23", 0x86},      {"F24", 0x87},
    {"Numlock", 0x90},  {"Scroll", 0x91},  {"Apps", 0x5D},
};

// Any value past the table falls back to the vkNone row, so callers get code 0 and the name "None"
// rather than reading outside the array.
const KeyEntry& Entry(TVirtKey key) {
  return kKeys[static_cast<size_t>(key) < std::size(kKeys) ? key : vkNone];
}

}  // namespace

// Maps bit by bit rather than reusing the set's byte, because Shift and Alt swap places: {moShift}
// is byte 1 but flags 4, {moShift, moAlt} is byte 5 and flags 4|1 = 5, {moControl} is byte 2 and
// flags 2.
unsigned ModifierFlags(TModifiers modifiers) {
  unsigned flags = 0;
  if (modifiers.Contains(moShift)) flags |= 4;    // MOD_SHIFT
  if (modifiers.Contains(moControl)) flags |= 2;  // MOD_CONTROL
  if (modifiers.Contains(moAlt)) flags |= 1;      // MOD_ALT
  if (modifiers.Contains(moWin)) flags |= 8;      // MOD_WIN
  return flags;
}

unsigned VirtualKeyCode(TVirtKey key) {
  return Entry(key).code;
}

const char* VirtKeyName(TVirtKey key) {
  return Entry(key).name;
}

// ---- THotKeyItem ----

THotKeyItem::~THotKeyItem() {
  // The entry is still in its collection here, so the release uses its own index.
  SetEnabled(false);
}

// Null when the collection has no monitor, which makes RegisterKey leave the entry unregistered.
HotkeyRegistrar* THotKeyItem::Registrar() const {
  THotKeySpy* monitor = collection_.Owner();
  return monitor ? &monitor->WindowHandle() : nullptr;
}

// A linear search of the collection by address; -1 if the entry is not in it. The index is the
// registration id, so it shifts when earlier entries are removed.
int THotKeyItem::Index() const {
  const auto& items = collection_.items_;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].get() == this) return static_cast<int>(i);
  return -1;
}

void THotKeyItem::SetEnabled(bool value) {
  // Setting the current value does nothing, so SetEnabled(true) on an enabled but unregistered
  // entry does not retry; UpdateKey and FinishLoading do.
  if (value == Enabled_) return;
  Enabled_ = value;
  if (Enabled_)
    RegisterKey();
  else
    UnregisterKey();
}

void THotKeyItem::SetModifiers(TModifiers value) {
  if (value == Modifiers_) return;
  Modifiers_ = value;
  UpdateKey();
}

void THotKeyItem::SetVirtKey(TVirtKey value) {
  if (value == VirtKey_) return;
  VirtKey_ = value;
  // With no key the entry is disabled first, so the UpdateKey below returns at once and nothing is
  // registered.
  if (VirtKey_ == vkNone) SetEnabled(false);
  UpdateKey();
}

// Example: into a fresh entry (enabled, no key), an enabled source with Control+F12 leaves Enabled
// as it is, records Control while there is still no key, then registers once when F12 is set.
void THotKeyItem::Assign(const THotKeyItem& source) {
  SetEnabled(source.Enabled());
  SetModifiers(source.Modifiers());
  SetVirtKey(source.VirtKey());
}

// Modifier names run together, with one '_' before the key: Shift+Alt+A gives "ShiftAlt_A", no
// modifiers with Escape gives "Escape".
std::string THotKeyItem::DisplayText() const {
  std::string text;
  if (Modifiers_.Contains(moShift)) text += "Shift";
  if (Modifiers_.Contains(moControl)) text += "Control";
  if (Modifiers_.Contains(moAlt)) text += "Alt";
  if (Modifiers_.Contains(moWin)) text += "Win";
  if (!text.empty()) text += '_';
  return text + VirtKeyName(VirtKey_);
}

void THotKeyItem::RegisterKey() {
  // Cleared first so that a missing key, a missing registrar or a refusal all leave the entry
  // waiting.
  Registered_ = false;
  if (VirtKey_ == vkNone) return;
  HotkeyRegistrar* registrar = Registrar();
  if (!registrar) return;
  Registered_ = registrar->Register(Index(), ModifierFlags(Modifiers_), VirtualKeyCode(VirtKey_));
}

void THotKeyItem::UnregisterKey() {
  // When there is no registrar or the release fails, Registered_ stays true.
  if (!Registered_) return;
  HotkeyRegistrar* registrar = Registrar();
  if (registrar && registrar->Unregister(Index())) Registered_ = false;
}

void THotKeyItem::UpdateKey() {
  if (!Enabled_) return;
  // Releases the old combination under this index before the new one is asked for under the same
  // index.
  if (Registered_) UnregisterKey();
  RegisterKey();
}

// ---- THotKeys ----

THotKeys::~THotKeys() {
  Clear();
}

THotKeyItem& THotKeys::Add() {
  // Built with new because the constructor is private to THotKeys; std::make_unique could not
  // reach it.
  items_.push_back(std::unique_ptr<THotKeyItem>(new THotKeyItem(*this)));
  return *items_.back();
}

void THotKeys::Clear() {
  // Last first: each entry is released under its own index while it is still in the list, and the
  // indexes of the entries before it do not move.
  while (!items_.empty()) {
    // Disabled before the pop, so the destructor's own SetEnabled(false) finds nothing left to do.
    items_.back()->SetEnabled(false);
    items_.pop_back();
  }
}

void THotKeys::Assign(const THotKeys& source) {
  // Without this, Clear would empty the source before it is read.
  if (&source == this) return;
  Clear();
  // Copies take indexes 0, 1, … in source order; OnHotKey callbacks are not copied.
  for (const auto& item : source.items_) Add().Assign(*item);
}

// ---- THotKeySpy ----

THotKeySpy::THotKeySpy(HotKeyOwner* owner, HotkeyRegistrar& registrar)
    : owner_(owner), WindowHandle_(registrar) {
  // A null owner passes the first test and fails the second, so it throws the "must be a form"
  // error.
  if (owner && owner->hotKeySpy_) throw std::runtime_error("No more than one THotKeySpy-component on a form");
  if (!owner || !owner->IsForm()) throw std::runtime_error("The owner of THotKeySpy must be a form");
  owner->hotKeySpy_ = this;
  // The handler holds this monitor's address; the destructor clears it before the monitor goes.
  WindowHandle_.SetPressedHandler([this](int id) { HotKeyPressed(id); });
}

THotKeySpy::~THotKeySpy() {
  // Entries release their registrations while the handler is still set and the owner slot still
  // names this monitor.
  HotKeys_.Clear();
  WindowHandle_.SetPressedHandler(nullptr);
  // Only clears the slot when it still names this monitor.
  if (owner_ && owner_->hotKeySpy_ == this) owner_->hotKeySpy_ = nullptr;
}

// Entries configured before the window existed may not have been held; each enabled entry is
// released if held and registered again under its current index.
void THotKeySpy::FinishLoading() {
  for (int i = 0; i < HotKeys_.Count(); ++i) {
    THotKeyItem& item = HotKeys_[i];
    if (!item.Enabled()) continue;
    if (item.Registered()) item.UnregisterKey();
    item.RegisterKey();
  }
}

void THotKeySpy::HotKeyPressed(int id) {
  // Only the low 16 bits count: id 0x00010002 selects entry 2. The result is never negative, so
  // one upper bound suffices.
  const int index = id & 0xFFFF;
  if (index >= HotKeys_.Count()) return;
  // Copies, so that a callback may replace itself or the entries while it runs.
  if (THotKeyItemEvent entryEvent = HotKeys_[index].OnHotKey()) entryEvent(this);
  if (THotKeyEvent monitorEvent = OnHotKeys_) monitorEvent(this, static_cast<uint16_t>(index));
}

}  // namespace zelvo
