#pragma once

// Fakes of the window's outside world for the GUI tests: they record every call and give
// scripted answers. The file system is never faked.
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/Dialogs.h"
#include "app/Services.h"
#include "platform/Hotkeys.h"
#include "platform/PathSep.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/Volumes.h"

namespace zelvo::test {

class FakeShell : public Shell {
 public:
  void Open(const std::string& target) override { opened.push_back(target); }
  std::vector<std::string> opened;
};

class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    std::string kind;  // "error", "question", "information"
    std::string text;
    std::string caption;
  };
  void ShowError(const std::string& text, const std::string& caption) override {
    shown.push_back({"error", text, caption});
  }
  bool AskYesNo(const std::string& text, const std::string& caption) override {
    shown.push_back({"question", text, caption});
    return answerYes;
  }
  // Recorded as kind "question, default No".
  bool AskYesNoDefaultNo(const std::string& text, const std::string& caption) override {
    shown.push_back({"question, default No", text, caption});
    if (onAsk) onAsk();
    return answerYes;
  }
  void ShowInformation(const std::string& text, const std::string& caption) override {
    shown.push_back({"information", text, caption});
  }
  std::vector<Shown> shown;
  bool answerYes = true;
  // Runs when a question is asked, before it is answered (a test arms what happens next).
  std::function<void()> onAsk;
};

// An in-memory registry. A value stored as a number reads as "not text".
class FakeRegistry : public Registry {
 public:
  std::optional<std::string> ReadText(const std::string& key, const std::string& name) override {
    if (refuseKeys) return std::nullopt;
    // Reading creates nothing, as the real registries.
    const auto k = keys.find(key);
    if (k == keys.end()) return std::string();
    const auto& values = k->second;
    auto it = values.find(name);
    if (it == values.end()) return std::string();
    if (!it->second.first) throw std::runtime_error("Invalid data type for '" + name + "'");
    return it->second.second;
  }
  bool KeyExists(const std::string& key) override { return keys.count(key) != 0; }
  bool WriteText(const std::string& key, const std::string& name, const std::string& text) override {
    keys[key][name] = {true, text};
    return true;
  }
  bool WriteNumber(const std::string& key, const std::string& name, uint32_t number) override {
    keys[key][name] = {false, std::to_string(number)};
    return true;
  }
  bool DeleteKey(const std::string& key) override {
    keys.erase(key);
    return true;
  }
  // key -> value name -> (is text, text)
  std::map<std::string, std::map<std::string, std::pair<bool, std::string>>> keys;
  bool refuseKeys = false;
};

// Drives with scripted answers; records every probe.
class FakeVolumes : public VolumeSource {
 public:
  struct Drive {
    std::string name;
    bool hasDisk = true;
    DriveType type = DriveType::Fixed;
  };
  std::vector<std::string> Candidates() override {
    std::vector<std::string> names;
    for (const Drive& d : drives) names.push_back(d.name);
    return names;
  }
  bool DiskInDrive(const std::string& drive) override {
    probed.push_back(drive);
    const Drive* d = Find(drive);
    return d && d->hasDisk;
  }
  DriveType TypeOf(const std::string& drive) override {
    const Drive* d = Find(drive);
    return d ? d->type : DriveType::NoRootDir;
  }
  std::vector<Drive> drives;
  std::vector<std::string> probed;

 private:
  const Drive* Find(const std::string& name) const {
    for (const Drive& d : drives)
      if (d.name == name) return &d;
    return nullptr;
  }
};

class FakeHotkeys : public HotkeyRegistrar {
 public:
  bool Register(int id, unsigned modifiers, unsigned virtualKey) override {
    calls.push_back("register " + std::to_string(id) + " " + std::to_string(modifiers) + " " +
                    std::to_string(virtualKey));
    return acceptRegister;
  }
  bool Unregister(int id) override {
    calls.push_back("unregister " + std::to_string(id));
    return acceptUnregister;
  }
  void Press(int id) { Pressed(id); }
  std::vector<std::string> calls;
  bool acceptRegister = true;
  bool acceptUnregister = true;
};

// Everything a test window needs, with the fakes above.
struct FakeWorld {
  FakeShell shell;
  FakeDialogs dialogs;
  FakeRegistry registry;
  FakeVolumes volumes;
  FakeHotkeys hotkeys;
  std::string programFolder = std::string("/opt/zelvo") + kPathSep;

  Services services() { return Services{shell, dialogs, registry, volumes, hotkeys, programFolder}; }
};

}  // namespace zelvo::test
