#pragma once

// A registrar that behaves like the system's hotkey table and records every call: a combination
// is refused while another id holds it or while "another program" holds it.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/HotKeySpy.h"
#include "platform/Hotkeys.h"

namespace zelvo::test {

class RecordingRegistrar : public HotkeyRegistrar {
 public:
  using Combination = std::pair<unsigned, unsigned>;  // modifier flags, virtual-key code

  bool Register(int id, unsigned modifiers, unsigned virtualKey) override {
    calls.push_back("register " + std::to_string(id) + " " + std::to_string(modifiers) + " " +
                    std::to_string(virtualKey));
    const Combination combination{modifiers, virtualKey};
    if (heldElsewhere.count(combination)) return false;
    for (const auto& [heldId, held] : this->held)
      if (held == combination && heldId != id) return false;
    held[id] = combination;
    return true;
  }

  bool Unregister(int id) override {
    calls.push_back("unregister " + std::to_string(id));
    if (refuseUnregister) return false;
    return held.erase(id) == 1;
  }

  // The system reports a press of the combination held under `id`.
  void Press(int id) { Pressed(id); }

  std::vector<std::string> calls;
  std::map<int, Combination> held;      // what this registrar holds, by id
  std::set<Combination> heldElsewhere;  // combinations another program holds
  bool refuseUnregister = false;
};

// An owner for a monitor: a form unless told otherwise.
class TestOwner : public HotKeyOwner {
 public:
  explicit TestOwner(bool form = true) : form_(form) {}
  bool IsForm() const override { return form_; }

 private:
  bool form_;
};

}  // namespace zelvo::test
