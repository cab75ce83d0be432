#pragma once

// The window of a form test over fake services, made anew for every test function: the test
// class (QObject first, then this) calls Open() from its init() slot and Close() from cleanup().
#include <memory>

#include "app/UnitMain.h"
#include "support/FakeServices.h"

namespace zelvo::test {

class FreshWindow {
 protected:
  std::unique_ptr<TFormMain> form;
  FakeWorld& World() { return *world_; }

  void Open() {
    world_ = std::make_unique<FakeWorld>();
    form = std::make_unique<TFormMain>(world_->services());
  }
  // The window goes before the services it was made with.
  void Close() {
    form.reset();
    world_.reset();
  }

 private:
  std::unique_ptr<FakeWorld> world_;
};

}  // namespace zelvo::test
