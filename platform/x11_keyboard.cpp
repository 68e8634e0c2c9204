#include "platform/x11_keyboard.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#include <cstdlib>

#include <xcb/xcb.h>
// The keyboard extension's header names a member `explicit`.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

namespace platform {
namespace {

// Adds the keymap to what the server tells the program of a window: the keys down, right after the window gets the
// focus. Qt chooses the other events of its windows; they are kept.
void AskForKeymaps(xcb_connection_t* c, xcb_window_t w) {
  if (!w) return;
  xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  if (!a) return;   // gone meanwhile
  const std::uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_KEYMAP_STATE;
  const bool asked = a->your_event_mask & XCB_EVENT_MASK_KEYMAP_STATE;
  std::free(a);
  if (asked) return;
  xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
}

// The server's events, read before Qt handles them (nothing is kept from Qt); and the windows Qt makes, told to send
// their keymaps.
class KeyboardListener : public QObject, public QAbstractNativeEventFilter {
 public:
  KeyboardListener(xcb_connection_t* c, const KeyboardAccount& account) : c_(c), account_(account) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || !message) return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t kind = e->response_type & 0x7f;
    // The server sends the keymap right after a window of the program is told it has the focus. When it did not, Qt
    // chose that window's events anew since (a change of its frame): it is asked again, for the next time.
    if (focusedWithoutKeymap_) {
      const xcb_window_t w = focusedWithoutKeymap_;
      focusedWithoutKeymap_ = 0;
      if (kind != XCB_KEYMAP_NOTIFY) AskForKeymaps(c_, w);
    }
    switch (kind) {
      case XCB_KEY_PRESS: {
        const auto* k = reinterpret_cast<const xcb_key_press_event_t*>(e);
        account_.pressed(k->detail, k->time);
        break;
      }
      case XCB_KEY_RELEASE: {
        const auto* k = reinterpret_cast<const xcb_key_release_event_t*>(e);
        account_.released(k->detail, k->time);
        break;
      }
      case XCB_FOCUS_IN:
        focusedWithoutKeymap_ = reinterpret_cast<const xcb_focus_in_event_t*>(e)->event;
        break;
      case XCB_KEYMAP_NOTIFY: {
        // One bit a key code, from key code 8 on (the byte of codes 0 to 7 is left out).
        const auto* m = reinterpret_cast<const xcb_keymap_notify_event_t*>(e);
        std::vector<unsigned> down;
        for (unsigned byte = 0; byte < 31; ++byte)
          for (unsigned bit = 0; bit < 8; ++bit)
            if (m->keys[byte] & (1u << bit)) down.push_back(8 * (byte + 1) + bit);
        account_.keysDown(down);
        break;
      }
      default:
        break;
    }
    return false;
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::PlatformSurface && o->isWindowType() &&
        static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
      AskForKeymaps(c_, static_cast<xcb_window_t>(static_cast<QWindow*>(o)->winId()));
    return false;
  }

 private:
  xcb_connection_t* c_;
  KeyboardAccount account_;
  xcb_window_t focusedWithoutKeymap_ = 0;
};

// The keyboard extension's detectable auto-repeat for this connection; true when the server grants it.
bool DetectableAutoRepeat(xcb_connection_t* c) {
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_xkb_id);
  if (!ext || !ext->present) return false;
  xcb_xkb_use_extension_reply_t* use =
      xcb_xkb_use_extension_reply(c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
  const bool supported = use && use->supported;
  std::free(use);
  if (!supported) return false;
  constexpr std::uint32_t kFlag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
  xcb_xkb_per_client_flags_reply_t* r = xcb_xkb_per_client_flags_reply(
      c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, kFlag, kFlag, 0, 0, 0), nullptr);
  const bool granted = r && (r->value & kFlag);
  std::free(r);
  return granted;
}

}  // namespace

bool ListenToTheKeyboard(const KeyboardAccount& account) {
  static bool listening = false;
  if (listening) return true;
  if (!account.pressed || !account.released || !account.keysDown) return false;
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!app) return false;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c || xcb_connection_has_error(c) || !DetectableAutoRepeat(c)) return false;
  auto* listener = new KeyboardListener(c, account);
  listener->setParent(app);
  app->installNativeEventFilter(listener);
  app->installEventFilter(listener);
  for (QWindow* w : QGuiApplication::allWindows())
    if (w->handle()) AskForKeymaps(c, static_cast<xcb_window_t>(w->winId()));
  xcb_flush(c);
  listening = true;
  return true;
}

}  // namespace platform
