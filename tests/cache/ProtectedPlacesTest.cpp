// The one policy of deleting and emptying: places are compared by identity, so that every
// spelling of a place (links, "..", letter case, bind mounts) gets the same answer.
#include <gtest/gtest.h>

#include <cctype>

#include "cache/ProtectedPlaces.h"
#include "common/Deletable.h"
#include "platform/Environment.h"
#include "platform/Fs.h"
#include "support/TempDir.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>

#include <cstdio>

#include "support/PrivateMounts.h"
#endif

namespace zelvo {
namespace {

using test::TempDir;

// A small machine of stand-ins in a temporary folder: homes, standard, system, kept and
// settings folders.
struct StandIns {
  TempDir tmp;
  ProtectedPlaces places;

  StandIns() {
    for (const char* folder : {"home/u/Desktop/sub", "home/u/.cache/app", "home/u/.ssh", "home/u/.config/app",
                               "home/other", "etc/ssh/sub", "usr/bin", "usr/local/bin", "opt/app/logs",
                               "prog/bin", "data/Docs/sub", "outside/cache"})
      test::MakeDirs(tmp / folder);
    for (const char* file : {"etc/ssh/sshd_config", "usr/bin/tool", "usr/local/bin/mine",
                             "opt/app/logs/big.log", "home/u/.cache/app/a.bin", "outside/cache/b.bin"})
      test::WriteFile(tmp / file, "keep");
    places.homes = {tmp / "home/u", tmp / "home/other"};
    places.standard = {tmp / "home/u/Desktop", tmp / "data/Docs"};
    places.system = {tmp / "etc", tmp / "usr"};
    places.systemFree = {tmp / "usr/local"};
    places.kept = {tmp / "opt", tmp / "prog/bin"};
    places.currentHome = tmp / "home/u";
    places.settings = {tmp / "home/u/.ssh", tmp / "home/u/.config"};
  }
};

TEST(PlacePolicy, DeleteRefusesEachPlaceByIdentityWhateverItsSpelling) {
  StandIns m;
  const TempDir& tmp = m.tmp;
#ifdef _WIN32
  const bool links = false;  // Wine makes no links; the host-made link layouts cover Windows
#else
  const bool links = fs::CreateSymlink(tmp / "etc", tmp / "etclink", true) &&
                     fs::CreateSymlink(tmp / "home/u", tmp / "homelink", true) &&
                     fs::CreateSymlink(tmp / "outside", tmp / "etc/outlink", true);
#endif
  const struct {
    std::string path;
    Undeletable why;
  } cases[] = {
      {tmp / "home/u", Undeletable::Home},
      {tmp / "home/other", Undeletable::Home},  // another account's home
      {tmp / "home", Undeletable::Home},
      {tmp.Path(), Undeletable::Home},
      {tmp / "home/u/.cache/../../other", Undeletable::Home},
      {tmp / "home/u/Desktop", Undeletable::StandardFolder},
      {tmp / "home/u/.cache/../Desktop/", Undeletable::StandardFolder},
      {tmp / "data/Docs", Undeletable::StandardFolder},
      {tmp / "etc", Undeletable::SystemFolder},
      {tmp / "etc/ssh", Undeletable::SystemFolder},
      {tmp / "etc/ssh/sshd_config", Undeletable::SystemFolder},
      {tmp / "usr/bin/tool", Undeletable::SystemFolder},
      {tmp / "opt", Undeletable::KeptFolder},
      {tmp / "prog/bin", Undeletable::KeptFolder},
      {tmp / "prog", Undeletable::KeptFolder},
      {tmp / "home/u/.", Undeletable::DotName},
      // What the user may delete.
      {tmp / "usr/local", Undeletable::None},
      {tmp / "usr/local/bin/mine", Undeletable::None},
      {tmp / "opt/app", Undeletable::None},
      {tmp / "opt/app/logs/big.log", Undeletable::None},
      {tmp / "home/u/Desktop/sub", Undeletable::None},
      {tmp / "home/u/.cache", Undeletable::None},
      {tmp / "data", Undeletable::None},
      {tmp / "missing", Undeletable::None},
  };
  for (const auto& c : cases) EXPECT_EQ(WhyNotDeletable(c.path, m.places), c.why) << c.path;
  if (links) {
    // Through a link on the way the place is the same; a link itself is only a link, unless it
    // lies inside a system folder.
    EXPECT_EQ(WhyNotDeletable(tmp / "etclink/ssh/sshd_config", m.places), Undeletable::SystemFolder);
    EXPECT_EQ(WhyNotDeletable(tmp / "homelink/Desktop", m.places), Undeletable::StandardFolder);
    EXPECT_EQ(WhyNotDeletable(tmp / "homelink", m.places), Undeletable::None);
    EXPECT_EQ(WhyNotDeletable(tmp / "etclink", m.places), Undeletable::None);
    EXPECT_EQ(WhyNotDeletable(tmp / "etc/outlink", m.places), Undeletable::SystemFolder);
  }
  for (const auto& c : cases) EXPECT_EQ(UndeletableText(c.why).empty(), c.why == Undeletable::None) << c.path;
}

TEST(PlacePolicy, EmptyingIsForCachesInsideTheHomeOrFoundByTheProgram) {
  StandIns m;
  const TempDir& tmp = m.tmp;
  test::MakeDirs(tmp / "home/u/.config/chromium/Default");
  test::WriteFile(tmp / "home/u/.config/chromium/Local State", "{}");
  test::MakeDirs(tmp / "home/u/profile-copy");
  test::WriteFile(tmp / "home/u/profile-copy/prefs.js", "");
  const EmptyOrigin typed = EmptyOrigin::Typed, found = EmptyOrigin::Found;
  const struct {
    std::string path;
    EmptyOrigin origin;
    Undeletable why;
  } cases[] = {
      {tmp / "home/u/.cache/app", typed, Undeletable::None},
      {tmp / "home/u/.cache", typed, Undeletable::None},
      {tmp / "home/u/.config/app", typed, Undeletable::None},
      {tmp / "home/u/Desktop/sub", typed, Undeletable::None},
      {tmp / "outside/cache", found, Undeletable::None},
      {tmp / "home/u", typed, Undeletable::Home},
      {tmp / "home/u", found, Undeletable::Home},
      {tmp / "home/other", found, Undeletable::Home},
      {tmp / "home/u/Desktop", typed, Undeletable::StandardFolder},
      {tmp / "data", found, Undeletable::StandardFolder},  // above a standard folder
      {tmp / "home/u/.ssh", typed, Undeletable::SettingsFolder},
      {tmp / "home/u/.ssh", found, Undeletable::SettingsFolder},
      {tmp / "home/u/.config", typed, Undeletable::SettingsFolder},
      {tmp / "home/u/.config/chromium", typed, Undeletable::SettingsFolder},  // holds Local State
      {tmp / "home/u/profile-copy", found, Undeletable::SettingsFolder},      // holds prefs.js
      {tmp / "etc/ssh", found, Undeletable::SystemFolder},
      {tmp / "opt", found, Undeletable::KeptFolder},
      {tmp / "outside/cache", typed, Undeletable::OutsideHome},
      {tmp / "opt/app/logs", typed, Undeletable::OutsideHome},
      {tmp / "home/u/.cache/app/a.bin", typed, Undeletable::NotAFolder},
      {tmp / "home/u/missing", typed, Undeletable::NotAFolder},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WhyNotEmptiable(c.path, c.origin, m.places), c.why) << c.path;
    EXPECT_EQ(UnemptiableText(c.why).empty(), c.why == Undeletable::None) << c.path;
  }
  // Without an absolute home, nothing typed may be emptied.
  ProtectedPlaces homeless = m.places;
  homeless.currentHome = "home/u";
  EXPECT_EQ(WhyNotEmptiable(tmp / "home/u/.cache/app", typed, homeless), Undeletable::NoHome);
  // The whole question: the text's own refusals come first, with their reasons.
  EXPECT_NE(WhyNotEmptied("home/u/.cache", typed, m.places), "");
  EXPECT_NE(WhyNotEmptied(tmp / "home/u/.ssh", typed, m.places).find("设置"), std::string::npos);
  EXPECT_EQ(WhyNotEmptied(tmp / "home/u/.cache/app", typed, m.places), "");
}

// The places of the machine the tests run on: only asked about, never touched.
TEST(PlacePolicy, ThisSystemsPlacesAreRefused) {
  const ProtectedPlaces places = ProtectedPlaces::OfThisSystem(fs::ProgramFolder());
  std::vector<std::string> refused = {fs::HomeFolder(), fs::ProgramFolder()};
#ifdef _WIN32
  for (const char* variable : {"SystemRoot", "ProgramFiles", "ProgramData", "SystemDrive"})
    if (!EnvironmentVariable(variable).empty()) refused.push_back(EnvironmentVariable(variable) + "\\");
  refused.push_back("C:\\");
  refused.push_back("c:/");
  const std::string windows = EnvironmentVariable("SystemRoot");
  if (!windows.empty()) {
    refused.push_back(windows + "\\system32");
    refused.push_back(windows + "\\SYSTEM32\\..\\win.ini");
  }
#else
  for (const char* folder :
       {"/", "/usr", "/etc", "/etc/ssh", "/etc/hostname", "/usr/share", "/usr/lib", "/var", "/bin", "/proc",
        "/lib", "/tmp/..", "//", "/home", "/opt", "/srv", "/tmp"})
    refused.push_back(folder);
  // Every account's home, not only the current user's.
  setpwent();
  while (const struct passwd* pw = getpwent())
    if (pw->pw_dir && fs::IsDirectory(pw->pw_dir)) refused.push_back(pw->pw_dir);
  endpwent();
#endif
  for (const std::string& folder : refused) {
    EXPECT_NE(WhyNotDeletable(folder, places), Undeletable::None) << folder;
    EXPECT_NE(WhyNotEmptiable(folder, EmptyOrigin::Found, places), Undeletable::None) << folder;
  }
#ifdef _WIN32
  // Letter case and short names reach the same folders; the Windows folder's Temp is the users'.
  if (!windows.empty()) {
    std::string upper = windows;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(WhyNotDeletable(upper + "\\SYSTEM32", places), Undeletable::SystemFolder);
    EXPECT_EQ(WhyNotDeletable(windows + "/system32/../SYSTEM32/", places), Undeletable::SystemFolder);
    const std::string temp = windows + "\\Temp\\zelvo-place-test";
    test::MakeDirs(temp);
    EXPECT_EQ(WhyNotDeletable(temp, places), Undeletable::None);
    EXPECT_EQ(WhyNotDeletable(windows + "\\Temp", places), Undeletable::None);
    test::RemoveTree(temp);
  }
  const std::string programFiles = EnvironmentVariable("ProgramFiles");
  wchar_t shortName[MAX_PATH] = {};
  const std::wstring wide(programFiles.begin(), programFiles.end());
  if (!programFiles.empty() && GetShortPathNameW(wide.c_str(), shortName, MAX_PATH) > 0) {
    std::string alias;
    for (const wchar_t* p = shortName; *p; ++p) alias += static_cast<char>(*p);
    EXPECT_EQ(WhyNotDeletable(alias, places), Undeletable::KeptFolder) << alias;
  }
#else
  // Inside /usr/local and in another file system mounted inside /dev, a user may delete.
  if (fs::IsDirectory("/usr/local/bin")) {
    EXPECT_EQ(WhyNotDeletable("/usr/local/bin", places), Undeletable::None);
  }
  if (fs::IsDirectory("/dev/shm")) {
    const std::string entry = "/dev/shm/zelvo-place-" + std::to_string(getpid());
    test::WriteFile(entry, "x");
    EXPECT_EQ(WhyNotDeletable(entry, places), Undeletable::None);
    EXPECT_EQ(WhyNotDeletable("/dev/shm", places), Undeletable::FileSystemRoot);
    std::remove(entry.c_str());
  }
#endif
  TempDir tmp;
  test::MakeDirs(tmp / "cache");
  EXPECT_EQ(WhyNotDeletable(tmp / "cache", places), Undeletable::None);
  EXPECT_EQ(WhyNotEmptiable(tmp / "cache", EmptyOrigin::Found, places), Undeletable::None);
}

#ifndef _WIN32
// Bind mounts show a place under another name: the answer stays the same. Each case runs in a
// child with mounts of its own; the real /etc and /usr are bound read-only and only asked about.
TEST(PlacePolicy, BindMountsCannotStepAroundAPlace) {
  if (!test::CanMakePrivateMounts()) GTEST_SKIP() << "needs root and a mount namespace of its own";
  StandIns m;
  const TempDir& tmp = m.tmp;
  for (const char* folder : {"mnt/etcbind", "home/u/.cache/sshbind", "etc/shm", "mnt/realetc",
                             "mnt/realshare", "home/u/.cache/homebind", "mnt/root"})
    test::MakeDirs(tmp / folder);
  const std::string failures = test::RunInPrivateMounts([&] {
    std::string out;
    auto expect = [&](const std::string& path, Undeletable got, Undeletable want) {
      if (got != want)
        out += path + ": got " + std::to_string(static_cast<int>(got)) + ", want " +
               std::to_string(static_cast<int>(want)) + "\n";
    };
    for (const std::string& error :
         {test::BindMount(tmp / "etc", tmp / "mnt/etcbind", false),
          test::BindMount(tmp / "etc/ssh", tmp / "home/u/.cache/sshbind", false),
          test::MountTmpfs(tmp / "etc/shm"), test::BindMount("/etc", tmp / "mnt/realetc", true),
          test::BindMount("/usr/share", tmp / "mnt/realshare", true),
          test::BindMount(tmp / "home/other", tmp / "home/u/.cache/homebind", false),
          test::BindMount("/", tmp / "mnt/root", true)})
      if (!error.empty()) return error;
    const ProtectedPlaces& p = m.places;
    const EmptyOrigin typed = EmptyOrigin::Typed;
    // The whole of a system folder bound elsewhere.
    expect("etcbind/ssh/sshd_config", WhyNotDeletable(tmp / "mnt/etcbind/ssh/sshd_config", p),
           Undeletable::SystemFolder);
    expect("etcbind/ssh", WhyNotDeletable(tmp / "mnt/etcbind/ssh", p), Undeletable::SystemFolder);
    expect("etcbind", WhyNotDeletable(tmp / "mnt/etcbind", p), Undeletable::FileSystemRoot);
    // A folder from inside a system folder, bound into the home: its way up is found through
    // the mount table.
    expect("sshbind/sub (empty)", WhyNotEmptiable(tmp / "home/u/.cache/sshbind/sub", typed, p),
           Undeletable::SystemFolder);
    expect("sshbind/sshd_config", WhyNotDeletable(tmp / "home/u/.cache/sshbind/sshd_config", p),
           Undeletable::SystemFolder);
    expect("sshbind (empty)", WhyNotEmptiable(tmp / "home/u/.cache/sshbind", typed, p),
           Undeletable::FileSystemRoot);
    // Another account's home bound into this one's cache.
    expect("homebind (empty)", WhyNotEmptiable(tmp / "home/u/.cache/homebind", typed, p),
           Undeletable::FileSystemRoot);
    // Another file system mounted inside a system folder holds what the user may delete.
    test::WriteFile(tmp / "etc/shm/x", "x");
    expect("etc/shm/x", WhyNotDeletable(tmp / "etc/shm/x", p), Undeletable::None);
    expect("etc/shm", WhyNotDeletable(tmp / "etc/shm", p), Undeletable::FileSystemRoot);
    // The machine's own /etc and /usr/share, read-only.
    const ProtectedPlaces real = ProtectedPlaces::OfThisSystem(fs::ProgramFolder());
    expect("realetc/hostname", WhyNotDeletable(tmp / "mnt/realetc/hostname", real),
           Undeletable::SystemFolder);
    expect("realshare/doc", WhyNotDeletable(tmp / "mnt/realshare/doc", real), Undeletable::SystemFolder);
    expect("root/etc", WhyNotDeletable(tmp / "mnt/root/etc", real), Undeletable::SystemFolder);
    expect("root/usr/share", WhyNotDeletable(tmp / "mnt/root/usr/share", real), Undeletable::SystemFolder);
    return out;
  });
  EXPECT_EQ(failures, "");
  EXPECT_EQ(test::ReadFile(tmp / "etc/ssh/sshd_config"), "keep");
}
#endif

}  // namespace
}  // namespace zelvo
