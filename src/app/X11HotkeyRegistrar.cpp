#include "app/X11HotkeyRegistrar.h"

#include <xcb/xcb.h>

#include <X11/keysym.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>

#include "app/X11Keysyms.h"

namespace zelvo {

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* reply) {
  return Reply<T>(reply, &std::free);
}

// Waits until the server has handled every request sent so far, so that a released grab is free
// for other clients when the call returns.
void Sync(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

}  // namespace

X11HotkeyRegistrar::X11HotkeyRegistrar(xcb_connection_t* connection, uint32_t root)
    : connection_(connection), root_(root) {
  masks_ = ModifierMasks();
  if (auto* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

X11HotkeyRegistrar::~X11HotkeyRegistrar() {
  if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
  for (const auto& [id, grab] : grabs_) Ungrab(grab);
  Sync(connection_);
}

uint8_t X11HotkeyRegistrar::KeycodeOf(uint32_t keysym) const {
  if (keysym == 0) return 0;
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const uint8_t first = setup->min_keycode;
  const int count = setup->max_keycode - setup->min_keycode + 1;
  auto reply = Own(xcb_get_keyboard_mapping_reply(
      connection_, xcb_get_keyboard_mapping(connection_, first, static_cast<uint8_t>(count)), nullptr));
  if (!reply) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply.get());
  const int perCode = reply->keysyms_per_keycode;
  // The unshifted level first, so that a key is found where it is typed without modifiers.
  for (int level = 0; level < perCode; ++level)
    for (int code = 0; code < count; ++code)
      if (syms[code * perCode + level] == keysym) return static_cast<uint8_t>(first + code);
  return 0;
}

X11HotkeyRegistrar::Masks X11HotkeyRegistrar::ModifierMasks() const {
  // The usual layout, unless the server's modifier map says otherwise.
  Masks masks{XCB_MOD_MASK_1, XCB_MOD_MASK_4, XCB_MOD_MASK_2};
  const uint8_t numLock = KeycodeOf(XK_Num_Lock);
  const uint8_t alt = KeycodeOf(XK_Alt_L);
  const uint8_t super = KeycodeOf(XK_Super_L);
  auto reply =
      Own(xcb_get_modifier_mapping_reply(connection_, xcb_get_modifier_mapping(connection_), nullptr));
  if (!reply) return masks;
  const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
  const int perModifier = reply->keycodes_per_modifier;
  // Modifiers 3..7 are Mod1..Mod5; Shift, Lock and Control are fixed.
  for (int modifier = 3; modifier < 8; ++modifier) {
    const auto mask = static_cast<uint16_t>(1u << modifier);
    for (int i = 0; i < perModifier; ++i) {
      const xcb_keycode_t code = codes[modifier * perModifier + i];
      if (code == 0) continue;
      if (code == numLock) masks.numLock = mask;
      if (code == alt) masks.alt = mask;
      if (code == super) masks.super = mask;
    }
  }
  return masks;
}

std::vector<uint16_t> X11HotkeyRegistrar::LockVariants(uint16_t mask) const {
  std::vector<uint16_t> variants{mask, static_cast<uint16_t>(mask | XCB_MOD_MASK_LOCK)};
  if (masks_.numLock) {
    variants.push_back(mask | masks_.numLock);
    variants.push_back(mask | masks_.numLock | XCB_MOD_MASK_LOCK);
  }
  return variants;
}

void X11HotkeyRegistrar::Ungrab(const Grab& grab) {
  for (uint16_t variant : LockVariants(grab.mask)) xcb_ungrab_key(connection_, grab.keycode, root_, variant);
}

bool X11HotkeyRegistrar::Register(int id, unsigned modifiers, unsigned virtualKey) {
  // Another id of this program holding the combination counts as taken, as on Windows.
  for (const auto& [heldId, held] : grabs_)
    if (heldId != id && held.modifiers == modifiers && held.virtualKey == virtualKey) return false;

  Grab grab{modifiers, virtualKey, KeycodeOf(X11KeysymOf(virtualKey)), 0};
  if (grab.keycode == 0) return false;
  if (modifiers & 1) grab.mask |= masks_.alt;            // MOD_ALT
  if (modifiers & 2) grab.mask |= XCB_MOD_MASK_CONTROL;  // MOD_CONTROL
  if (modifiers & 4) grab.mask |= XCB_MOD_MASK_SHIFT;    // MOD_SHIFT
  if (modifiers & 8) grab.mask |= masks_.super;          // MOD_WIN

  if (auto held = grabs_.find(id); held != grabs_.end()) {
    Ungrab(held->second);
    grabs_.erase(held);
  }
  // Not owner_events: every press is reported on the root window, also while one of this
  // program's own windows has the focus.
  std::vector<xcb_void_cookie_t> cookies;
  for (uint16_t variant : LockVariants(grab.mask))
    cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, variant, grab.keycode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
  bool refused = false;
  for (xcb_void_cookie_t cookie : cookies) {
    if (auto error = Own(xcb_request_check(connection_, cookie))) refused = true;
  }
  if (refused) {
    // Another client holds it: give back the variants that were taken.
    Ungrab(grab);
    Sync(connection_);
    return false;
  }
  grabs_[id] = grab;
  return true;
}

bool X11HotkeyRegistrar::Unregister(int id) {
  auto held = grabs_.find(id);
  if (held == grabs_.end()) return false;
  Ungrab(held->second);
  grabs_.erase(held);
  Sync(connection_);
  return true;
}

bool X11HotkeyRegistrar::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  auto* event = static_cast<xcb_generic_event_t*>(message);
  const uint8_t type = event->response_type & 0x7F;
  if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
  auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
  if (key->event != root_) return false;
  const uint16_t relevant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | masks_.alt | masks_.super;
  for (const auto& [id, grab] : grabs_) {
    if (grab.keycode != key->detail || (key->state & relevant) != grab.mask) continue;
    if (type == XCB_KEY_PRESS) Pressed(id);
    return true;  // the program's windows never see a held combination
  }
  return false;
}

std::unique_ptr<X11HotkeyRegistrar> X11HotkeyRegistrar::ForApplication() {
  auto* app = qGuiApp;
  if (!app) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return nullptr;
  xcb_connection_t* connection = x11->connection();
  // The root window of the display's default screen (the one DISPLAY names).
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  if (xcb_parse_display(nullptr, &host, &display, &screen))
    std::free(host);
  else
    screen = 0;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (; screens.rem && screen > 0; --screen) xcb_screen_next(&screens);
  if (!screens.rem) return nullptr;
  return std::make_unique<X11HotkeyRegistrar>(connection, screens.data->root);
}

}  // namespace zelvo
