#pragma once

// The hotkey monitor: a window's collection of system-wide key combinations. Every enabled entry
// with a key is held through the window's hotkey registrar, so the combination is caught whichever
// program has the focus and no other program receives it while it is held.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/Hotkeys.h"

namespace zelvo {

class THotKeySpy;
class THotKeys;

// The four modifier keys, in set-bit order.
enum TModifier : uint8_t { moShift, moControl, moAlt, moWin };

// A set of modifier keys in one byte: bit 0 moShift, bit 1 moControl, bit 2 moAlt, bit 3 moWin.
class TModifiers {
 public:
  constexpr TModifiers() = default;
  constexpr TModifiers(std::initializer_list<TModifier> members) {
    for (TModifier m : members) bits_ |= Bit(m);
  }
  static constexpr TModifiers FromByte(uint8_t bits) {
    TModifiers set;
    set.bits_ = bits & 0x0F;
    return set;
  }

  constexpr bool Contains(TModifier m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr uint8_t Byte() const { return bits_; }
  constexpr bool operator==(const TModifiers&) const = default;

 private:
  static constexpr uint8_t Bit(TModifier m) { return static_cast<uint8_t>(1u << m); }
  uint8_t bits_ = 0;
};
static_assert(sizeof(TModifiers) == 1);

// The Win32 modifier flags of a set (MOD_SHIFT 4, MOD_CONTROL 2, MOD_ALT 1, MOD_WIN 8): Shift
// and Alt sit the other way round than in the set's byte.
unsigned ModifierFlags(TModifiers modifiers);

// The keys an entry can name; vkNone stands for no key at all. The name after "vk" is the key's
// display name.
// clang-format off
enum TVirtKey : uint8_t {
  vkNone, vkCancel, vkBack, vkTab, vkClear, vkReturn, vkPause, vkCapital, vkEscape, vkSpace,
  vkPrior, vkNext, vkEnd, vkHome, vkLeft, vkUp, vkRight, vkDown, vkSelect, vkExecute,
  vkSnapshot, vkInsert, vkDelete, vkHelp,
  vk0, vk1, vk2, vk3, vk4, vk5, vk6, vk7, vk8, vk9,
  vkA, vkB, vkC, vkD, vkE, vkF, vkG, vkH, vkI, vkJ, vkK, vkL, vkM,
  vkN, vkO, vkP, vkQ, vkR, vkS, vkT, vkU, vkV, vkW, vkX, vkY, vkZ,
  vkNumpad0, vkNumpad1, vkNumpad2, vkNumpad3, vkNumpad4,
  vkNumpad5, vkNumpad6, vkNumpad7, vkNumpad8, vkNumpad9,
  vkMultiply, vkAdd, vkSeparator, vkSubtract, vkDecimal, vkDivide,
  vkF1, vkF2, vkF3, vkF4, vkF5, vkF6, vkF7, vkF8, vkF9, vkF10, vkF11, vkF12,
  vkF13, vkF14, vkF15, vkF16, vkF17, vkF18, vkF19, vkF20, vkF21, vkF22, vkF23, vkF24,
  vkNumlock, vkScroll, vkApps,
};
// clang-format on
inline constexpr int kVirtKeyCount = vkApps + 1;

// The Windows virtual-key code of a key (0 for vkNone).
unsigned VirtualKeyCode(TVirtKey key);
// The key's name without "vk": "F12", "Escape", "A", "None".
const char* VirtKeyName(TVirtKey key);

// A combination was pressed: Sender is the monitor, HotKeyIndex the index of the pressed entry.
using THotKeyEvent = std::function<void(THotKeySpy* Sender, uint16_t HotKeyIndex)>;
// An entry's own callback; Sender is the monitor.
using THotKeyItemEvent = std::function<void(THotKeySpy* Sender)>;

// The three states of an entry.
enum class THotKeyState {
  Disabled,  // Enabled is false: the entry is not meant to hold anything
  Waiting,   // Enabled but not held: no key, or the system refused the combination
  Active,    // Enabled and held
};

// One entry: a key with its modifier keys. Disabled (not Enabled; nothing held), waiting (Enabled
// but not Registered: no key, or the system refused the combination) or active (Enabled and
// Registered). Setting a property takes effect at once; setting the value it already has does
// nothing.
class THotKeyItem {
 public:
  ~THotKeyItem();  // disables the entry, which releases its registration
  THotKeyItem(const THotKeyItem&) = delete;
  THotKeyItem& operator=(const THotKeyItem&) = delete;

  bool Enabled() const { return Enabled_; }
  TModifiers Modifiers() const { return Modifiers_; }
  TVirtKey VirtKey() const { return VirtKey_; }
  bool Registered() const { return Registered_; }
  const THotKeyItemEvent& OnHotKey() const { return OnHotKey_; }
  THotKeyState State() const {
    if (!Enabled_) return THotKeyState::Disabled;
    return Registered_ ? THotKeyState::Active : THotKeyState::Waiting;
  }

  // True holds the combination (when there is a key), false releases it.
  void SetEnabled(bool value);
  // Re-registers an enabled entry under the same id.
  void SetModifiers(TModifiers value);
  // vkNone disables the entry; another key re-registers an enabled entry under the same id.
  void SetVirtKey(TVirtKey value);
  void SetOnHotKey(THotKeyItemEvent value) { OnHotKey_ = std::move(value); }

  // Copies Enabled, then Modifiers, then VirtKey, each through its setter; not OnHotKey.
  void Assign(const THotKeyItem& source);

  // The position in the collection, counted from 0; it is the registration's id.
  int Index() const;
  THotKeys& Collection() const { return collection_; }
  // "Control_F12", "Escape", "ShiftAlt_A", "None".
  std::string DisplayText() const;

  // Registers the combination when there is a key; Registered tells whether the system took it.
  void RegisterKey();
  // Releases a held registration; Registered stays true when the release failed.
  void UnregisterKey();
  // Re-registers an enabled entry.
  void UpdateKey();

 private:
  friend class THotKeys;
  explicit THotKeyItem(THotKeys& collection) : collection_(collection) {}
  HotkeyRegistrar* Registrar() const;

  THotKeys& collection_;
  bool Enabled_ = true;
  TModifiers Modifiers_;
  bool Registered_ = false;
  TVirtKey VirtKey_ = vkNone;
  THotKeyItemEvent OnHotKey_;
};

// The ordered entries of a monitor. A collection without a monitor (a plain list of settings to
// copy from) holds nothing with the system.
class THotKeys {
 public:
  explicit THotKeys(THotKeySpy* owner = nullptr) : owner_(owner) {}
  ~THotKeys();  // destroys the entries, last first
  THotKeys(const THotKeys&) = delete;
  THotKeys& operator=(const THotKeys&) = delete;

  THotKeySpy* Owner() const { return owner_; }
  int Count() const { return static_cast<int>(items_.size()); }
  THotKeyItem& Items(int index) const { return *items_.at(static_cast<size_t>(index)); }
  THotKeyItem& operator[](int index) const { return Items(index); }

  // A new entry at the end: enabled, no modifiers, no key.
  THotKeyItem& Add();
  // Destroys every entry, last first (each releases its registration).
  void Clear();
  // Replaces all entries with copies of the source's entries.
  void Assign(const THotKeys& source);

 private:
  friend class THotKeyItem;
  THotKeySpy* owner_;
  std::vector<std::unique_ptr<THotKeyItem>> items_;
};

// What a monitor needs of its owner: whether it is a form (a top-level window), and the slot in
// which the owner remembers the monitor it holds.
class HotKeyOwner {
 public:
  virtual ~HotKeyOwner() = default;
  virtual bool IsForm() const = 0;
  THotKeySpy* HotKeySpy() const { return hotKeySpy_; }

 private:
  friend class THotKeySpy;
  THotKeySpy* hotKeySpy_ = nullptr;
};

// The monitor. Its registrar stands for the hidden message window that all registrations are made
// for; presses arrive through it on the window thread and call the entry's OnHotKey, then the
// monitor's OnHotKeys.
class THotKeySpy {
 public:
  // Throws std::runtime_error "No more than one THotKeySpy-component on a form" when the owner
  // already holds a monitor, and "The owner of THotKeySpy must be a form" when there is no owner
  // or it is not a form.
  THotKeySpy(HotKeyOwner* owner, HotkeyRegistrar& registrar);
  // Destroys the entries (releasing every registration), then lets go of the registrar.
  ~THotKeySpy();
  THotKeySpy(const THotKeySpy&) = delete;
  THotKeySpy& operator=(const THotKeySpy&) = delete;

  THotKeys& HotKeys() { return HotKeys_; }
  const THotKeys& HotKeys() const { return HotKeys_; }
  // Replaces all entries with copies of the given ones.
  void SetHotKeys(const THotKeys& value) { HotKeys_.Assign(value); }

  const THotKeyEvent& OnHotKeys() const { return OnHotKeys_; }
  void SetOnHotKeys(THotKeyEvent value) { OnHotKeys_ = std::move(value); }

  HotKeyOwner* Owner() const { return owner_; }
  HotkeyRegistrar& WindowHandle() const { return WindowHandle_; }

  // Called once the owning window has been built: every enabled entry, in index order, is released
  // if it is held and registered again.
  void FinishLoading();

  // A registered combination was pressed: `id` is the entry's index. An id that names no entry
  // is ignored.
  void HotKeyPressed(int id);

 private:
  HotKeyOwner* owner_;
  HotkeyRegistrar& WindowHandle_;
  THotKeys HotKeys_{this};
  THotKeyEvent OnHotKeys_;
};

}  // namespace zelvo
