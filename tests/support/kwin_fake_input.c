/* Input on KWin as a keyboard or mouse would give it, for the tests that run
 * the program on a headless KWin: KWin has no input devices of its own there
 * and no virtual-keyboard protocol, but offers org_kde_kwin_fake_input (with
 * KWIN_WAYLAND_NO_PERMISSION_CHECKS=1). A run sends one thing and exits:
 *
 *   kwin_fake_input key CODE      press and release the key (evdev code: 42 is
 *                                 the left Shift)
 *   kwin_fake_input click X Y     the pointer to the point X,Y of the screen,
 *                                 then the left button pressed and released
 *   kwin_fake_input hold          a device that stays plugged in until the run
 *                                 is ended, so that the seat keeps a pointer
 *                                 between clicks, as on any desktop (KWin
 *                                 gives the seat a pointer while a fake-input
 *                                 client is connected); prints "plugged in"
 *                                 once KWin has it
 *
 * The display is $WAYLAND_DISPLAY. Exits with 0 when KWin has taken every
 * request, 1 without a fake-input global, 2 on wrong arguments. */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

enum { left_button = 0x110, released = 0, pressed = 1 };

static struct org_kde_kwin_fake_input* fake_input;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    fake_input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

/* A person's press lasts a moment; KWin also sends the release in a frame of
 * its own then. */
static void pause_ms(long ms) {
  struct timespec pause = {0, ms * 1000000L};
  nanosleep(&pause, NULL);
}

static int parse_number(const char* text, long* number) {
  char* end = NULL;
  *number = strtol(text, &end, 10);
  return end != text && *end == '\0' && *number >= 0;
}

int main(int argc, char** argv) {
  long code = 0, x = 0, y = 0;
  const int key = argc == 3 && strcmp(argv[1], "key") == 0 && parse_number(argv[2], &code);
  const int click = argc == 4 && strcmp(argv[1], "click") == 0 && parse_number(argv[2], &x) &&
                    parse_number(argv[3], &y);
  const int hold = argc == 2 && strcmp(argv[1], "hold") == 0;
  if (!key && !click && !hold) {
    fprintf(stderr, "usage: %s key CODE | click X Y | hold\n", argv[0]);
    return 2;
  }
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (fake_input == NULL) {
    fprintf(stderr, "the compositor offers no org_kde_kwin_fake_input v4\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(fake_input, "Mirevo tests", "input for the desktop tests");
  if (wl_display_roundtrip(display) < 0) return 1;
  if (key) {
    org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)code, pressed);
    if (wl_display_roundtrip(display) < 0) return 1;
    pause_ms(50);
    org_kde_kwin_fake_input_keyboard_key(fake_input, (uint32_t)code, released);
  } else if (click) {
    org_kde_kwin_fake_input_pointer_motion_absolute(fake_input, wl_fixed_from_int((int)x),
                                                    wl_fixed_from_int((int)y));
    if (wl_display_roundtrip(display) < 0) return 1;
    pause_ms(50);
    org_kde_kwin_fake_input_button(fake_input, left_button, pressed);
    if (wl_display_roundtrip(display) < 0) return 1;
    pause_ms(50);
    org_kde_kwin_fake_input_button(fake_input, left_button, released);
  } else {
    /* Plugged in until the test ends the run. */
    puts("plugged in");
    fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
  }
  const int taken = wl_display_roundtrip(display) >= 0;
  org_kde_kwin_fake_input_destroy(fake_input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return taken ? 0 : 1;
}
