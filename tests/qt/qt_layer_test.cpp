// The Qt window layer seen as the engine sees it: the plug-in opened with
// dlopen and driven through its C table only. Runs offscreen. Every modal
// path is ended by a timer, and a watchdog ends a test that hangs anyway.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui_abi.h"
#include "platform/rich_text.h"

namespace {

// A file name of this test process's own: ctest runs the tests of this
// program side by side, and a shared name would let one delete another's.
std::string ScratchFile(const char* name) {
  // The process id keeps concurrent test processes apart, but two tests in one process asking for
  // the same name share one file.
  return testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

// One event the layer raised, copied out of the callback; the event's text is copied into `text`,
// so the copy does not depend on the layer's bytes staying valid after the call.
struct Recorded {
  BasilHandle handle;
  int kind;
  // Holds the event with its text pointer cleared in RaiseStub, so nothing later reads through a
  // pointer the layer owns.
  BasilEvent event;
  std::string text;
};

// Every event raised since the last clear, in order; tests clear it before the step they check, so
// start-up or paint events from earlier steps cannot match.
std::vector<Recorded> g_events;
// What the engine answers; 0 unless a test says otherwise.
std::function<int(BasilHandle, int, BasilEvent*)> g_answer;

// The host callback the layer calls for each event: it records a copy first, then lets g_answer
// return a value and write into the live event (answer, text) before the layer reads it back.
int RaiseStub(BasilHandle handle, int kind, BasilEvent* event) {
  // A null text pointer reads as empty, and the size alone sets the length, so zero bytes and
  // code-page bytes survive the copy.
  Recorded r{handle, kind, *event, std::string(event->text.data ? event->text.data : "", event->text.size)};
  r.event.text = BasilBytes{nullptr, 0};
  g_events.push_back(r);
  return g_answer ? g_answer(handle, kind, event) : 0;
}

// The host table handed to the layer when it opens; as a namespace-scope constant its address
// stays valid for the whole process.
const BasilHost kHost = {RaiseStub};

// Opens the plug-in once per process and caches its entry point; a failed load prints dlerror and
// yields a null function, which SetUp then rejects, and the library is never closed.
BasilGuiOpenFn OpenFn() {
  static BasilGuiOpenFn fn = [] {
    // RTLD_NOW resolves every symbol at load, so a missing one fails here rather than mid-test;
    // RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
    void* lib = dlopen(BASIL_QT_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      std::fprintf(stderr, "%s\n", dlerror());
      return BasilGuiOpenFn{};
    }
    // dlsym can also yield null; SetUp's first assertion catches that as well.
    return reinterpret_cast<BasilGuiOpenFn>(dlsym(lib, BASIL_GUI_OPEN_SYMBOL));
  }();
  return fn;
}

// Views the bytes without copying, so the string must outlive every use of the BasilBytes;
// literals and named locals do.
BasilBytes B(std::string_view s) { return BasilBytes{s.data(), s.size()}; }
// Copies a layer-owned byte range into a string, treating a null pointer as empty.
std::string Str(BasilBytes b) { return std::string(b.data ? b.data : "", b.size); }

// Each test opens the layer through the same cached entry point and starts its loop; start must
// succeed even when an earlier test already started it, as the first test checks.
class QtLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fails the test at once when the plug-in or its open symbol could not be loaded.
    ASSERT_NE(OpenFn(), nullptr);
    // The ABI version must match exactly; the first test shows that a newer one is refused.
    gui = OpenFn()(BASIL_GUI_ABI_VERSION, &kHost);
    ASSERT_NE(gui, nullptr);
    ASSERT_EQ(gui->loop.start(), 0);
    // Events left by earlier tests, and any answer they installed, are dropped before this test's
    // own steps.
    g_events.clear();
    g_answer = nullptr;
  }
  // Resetting g_answer keeps a lambda that captured this test's locals from being called after
  // they are gone, for instance by a timer still ticking.
  void TearDown() override { g_answer = nullptr; }

  // A shown form at a known place, its start-up events handled and forgotten.
  BasilHandle ShownForm(int x = 100, int y = 100, int w = 320, int h = 240) {
    const BasilHandle form = gui->controls.create(BASIL_KIND_FORM, B("Form1"));
    gui->controls.set_geometry(form, x, y, w, h);
    const int32_t plain = 0;
    // One argument 0 asks for a plain show; the modal test passes 1 instead.
    gui->controls.invoke(form, BASIL_ACT_SHOW, &plain, 1, B(""));
    // Pumping lets the events the show causes arrive before they are cleared, so a test sees only
    // what its own steps cause.
    Pump();
    g_events.clear();
    return form;
  }

  // Turns the loop a fixed number of times with a 1 ms wait each; the count of turns, not a time,
  // bounds it.
  void Pump(int turns = 5) {
    for (int i = 0; i < turns; ++i) gui->loop.wait(1);
  }

  // Builds a BasilInput with every unused field zero and hands it to simulate; many checks follow
  // without pumping, so the events it causes are expected to be recorded by the time it returns.
  void Input(BasilHandle h, int kind, int x = 0, int y = 0, int button = 0, int shift = 0, int key = 0,
             std::string_view text = {}) {
    BasilInput in{};
    in.kind = kind;
    in.x = x;
    in.y = y;
    in.button = button;
    in.shift = shift;
    in.key = key;
    // The text view points at the caller's string, which lives until simulate returns.
    in.text = B(text);
    gui->controls.simulate(h, &in);
  }

  // Event kinds raised for one handle, in order; comparing whole vectors checks both which events
  // came and that no others did.
  std::vector<int> Kinds(BasilHandle h) const {
    std::vector<int> kinds;
    for (const Recorded& r : g_events) {
      if (r.handle == h) kinds.push_back(r.kind);
    }
    return kinds;
  }

  // The earliest recorded event of a kind, for any handle; null when none came, which tests use to
  // assert that an event was not raised.
  const Recorded* First(int kind) const {
    for (const Recorded& r : g_events) {
      if (r.kind == kind) return &r;
    }
    return nullptr;
  }

  // Set in SetUp from the open call; null until then.
  const BasilGui* gui = nullptr;
};

// A newer ABI version is refused without disturbing the open layer, and the offscreen desktop
// reports a 1024 x 768 screen, which the maximize check in the geometry test relies on.
TEST_F(QtLayer, OpensOnlyItsOwnVersionAndStartsOffscreen) {
  EXPECT_EQ(OpenFn()(BASIL_GUI_ABI_VERSION + 1, &kHost), nullptr);
  EXPECT_EQ(gui->loop.start(), 0);  // again: nothing happens
  EXPECT_EQ(gui->loop.offscreen(), 1);
  int32_t w = 0, h = 0;
  gui->desktop.screen_size(&w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  EXPECT_GT(gui->desktop.font_count(), 0);
}

TEST_F(QtLayer, TextKeepsItsCodePageBytes) {
  // High bytes as the engine's code page holds them; the test requires them back byte for byte, on
  // a form and on a menu item alike.
  const std::string caption = "\x80\x9f\xe9 caf\xe9 \x81";
  const BasilHandle form = gui->controls.create(BASIL_KIND_FORM, B("Form1"));
  gui->controls.set_text(form, BASIL_PROP_CAPTION, B(caption));
  EXPECT_EQ(Str(gui->controls.get_text(form, BASIL_PROP_CAPTION)), caption);
  const BasilHandle item = gui->controls.create(BASIL_KIND_MENU_ITEM, B("Item1"));
  gui->controls.set_text(item, BASIL_PROP_CAPTION, B(caption));
  EXPECT_EQ(Str(gui->controls.get_text(item, BASIL_PROP_CAPTION)), caption);
  // Properties a kind does not have read as empty and 0.
  EXPECT_EQ(Str(gui->controls.get_text(form, BASIL_PROP_SHORTCUT)), "");
  EXPECT_EQ(gui->controls.get_number(form, BASIL_PROP_CHECKED), 0);
}

// Geometry set by the engine reads back exactly and raises no move or resize, while a simulated
// user resize raises RESIZE and changes the geometry the engine reads.
TEST_F(QtLayer, GeometryReadsBackAndOnlyUserChangesAreReported) {
  const BasilHandle form = gui->controls.create(BASIL_KIND_FORM, B("Form1"));
  gui->controls.set_geometry(form, 100, 120, 300, 200);
  int32_t x, y, w, h;
  gui->controls.get_geometry(form, &x, &y, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{100, 120, 300, 200}));
  const int32_t plain = 0;
  gui->controls.invoke(form, BASIL_ACT_SHOW, &plain, 1, B(""));
  Pump();
  gui->controls.set_geometry(form, 110, 130, 310, 210);
  Pump();
  gui->controls.get_geometry(form, &x, &y, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{110, 130, 310, 210}));
  // Of these steps only SHOW is reported: both geometry changes came from the engine.
  EXPECT_EQ(First(BASIL_EV_RESIZE), nullptr);
  EXPECT_EQ(First(BASIL_EV_MOVE), nullptr);
  EXPECT_NE(First(BASIL_EV_SHOW), nullptr);

  // A simulated user resize to 350 x 220; for BASIL_IN_RESIZE the input's x and y carry the width
  // and height.
  Input(form, BASIL_IN_RESIZE, 350, 220);
  Pump();
  const Recorded* resize = First(BASIL_EV_RESIZE);
  ASSERT_NE(resize, nullptr);
  EXPECT_EQ(resize->event.w, 350);
  EXPECT_EQ(resize->event.h, 220);
  gui->controls.get_geometry(form, &x, &y, &w, &h);
  EXPECT_EQ(w, 350);
  EXPECT_EQ(h, 220);

  // Maximized on the headless desktop: the whole 1024 x 768 screen. The
  // state was the engine's own doing; the new geometry is reported.
  g_events.clear();
  // Window state 2 is read back as 2 and fills the offscreen desktop from (0, 0).
  gui->controls.set_number(form, BASIL_PROP_WINDOW_STATE, 2);
  Pump();
  gui->controls.get_geometry(form, &x, &y, &w, &h);
  EXPECT_EQ((std::vector<int>{x, y, w, h}), (std::vector<int>{0, 0, 1024, 768}));
  EXPECT_EQ(gui->controls.get_number(form, BASIL_PROP_WINDOW_STATE), 2);
  // No STATE event, since the engine set the state, yet a RESIZE carries the new width 1024.
  EXPECT_EQ(First(BASIL_EV_STATE), nullptr);
  ASSERT_NE(First(BASIL_EV_RESIZE), nullptr);
  EXPECT_EQ(First(BASIL_EV_RESIZE)->event.w, 1024);
}

// A left click reports down, up and click in that order at the client point given.
TEST_F(QtLayer, MouseInputReachesTheFormInClientCoordinates) {
  const BasilHandle form = ShownForm();
  Input(form, BASIL_IN_CLICK, 10, 20);
  EXPECT_EQ(Kinds(form), (std::vector<int>{BASIL_EV_MOUSE_DOWN, BASIL_EV_MOUSE_UP, BASIL_EV_CLICK}));
  const Recorded* down = First(BASIL_EV_MOUSE_DOWN);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->event.x, 10);
  EXPECT_EQ(down->event.y, 20);
  EXPECT_EQ(down->event.button, 0);
  // While a button is down the shift word includes that button's bit, so button 0 adds BASIL_LEFT.
  EXPECT_EQ(down->event.shift, BASIL_LEFT);

  g_events.clear();
  Input(form, BASIL_IN_MOVE, 30, 40);
  ASSERT_EQ(Kinds(form), (std::vector<int>{BASIL_EV_MOUSE_MOVE}));
  EXPECT_EQ(g_events[0].event.x, 30);
  EXPECT_EQ(g_events[0].event.y, 40);

  // The right button: no click; shift held.
  g_events.clear();
  // Button 1 is the right button: down carries SHIFT | RIGHT, up carries only SHIFT because the
  // button is released by then, and no click follows.
  Input(form, BASIL_IN_CLICK, 5, 6, 1, BASIL_SHIFT);
  EXPECT_EQ(Kinds(form), (std::vector<int>{BASIL_EV_MOUSE_DOWN, BASIL_EV_MOUSE_UP}));
  EXPECT_EQ(g_events[0].event.button, 1);
  EXPECT_EQ(g_events[0].event.shift, BASIL_SHIFT | BASIL_RIGHT);
  EXPECT_EQ(g_events[1].event.shift, BASIL_SHIFT);

  g_events.clear();
  // A double click is reported as a full first click, then DBLCLICK, then a second down and up;
  // that second down carries BASIL_DOUBLE with the button bit, as g_events[4] checks.
  Input(form, BASIL_IN_DBLCLICK, 7, 8);
  EXPECT_EQ(Kinds(form), (std::vector<int>{BASIL_EV_MOUSE_DOWN, BASIL_EV_MOUSE_UP, BASIL_EV_CLICK,
                                           BASIL_EV_DBLCLICK, BASIL_EV_MOUSE_DOWN, BASIL_EV_MOUSE_UP}));
  EXPECT_EQ(g_events[4].event.shift, BASIL_LEFT | BASIL_DOUBLE);
}

// A form shown with the modal argument 1 takes all input: clicks on the main form raise nothing,
// while the dialog gets its three events.
TEST_F(QtLayer, AModalFormBlocksInputToTheOthers) {
  const BasilHandle main = ShownForm(10, 10, 200, 150);
  const BasilHandle dialog = gui->controls.create(BASIL_KIND_FORM, B("Dialog"));
  gui->controls.set_geometry(dialog, 300, 300, 200, 100);
  // Border style 3 before the show; it changes later to check that a re-created window keeps the
  // dialog shown and modal.
  gui->controls.set_number(dialog, BASIL_PROP_BORDER_STYLE, 3);
  const int32_t modal = 1;
  gui->controls.invoke(dialog, BASIL_ACT_SHOW, &modal, 1, B(""));
  Pump();
  g_events.clear();
  Input(main, BASIL_IN_CLICK, 10, 10);
  Input(dialog, BASIL_IN_CLICK, 10, 10);
  EXPECT_TRUE(Kinds(main).empty());
  EXPECT_EQ(Kinds(dialog), (std::vector<int>{BASIL_EV_MOUSE_DOWN, BASIL_EV_MOUSE_UP, BASIL_EV_CLICK}));

  // A new border style re-creates the window: still shown, no second show.
  g_events.clear();
  // Pumping after the change lets any events of the re-creation arrive before SHOW is looked for.
  gui->controls.set_number(dialog, BASIL_PROP_BORDER_STYLE, 2);
  Pump();
  EXPECT_EQ(First(BASIL_EV_SHOW), nullptr);
  Input(dialog, BASIL_IN_CLICK, 10, 10);
  EXPECT_FALSE(Kinds(dialog).empty());

  // Hiding the modal form ends its block: the main form gets its three click events again and the
  // hidden dialog gets none.
  gui->controls.set_visible(dialog, 0);
  g_events.clear();
  Input(main, BASIL_IN_CLICK, 10, 10);
  Input(dialog, BASIL_IN_CLICK, 10, 10);
  EXPECT_EQ(Kinds(main).size(), 3u);
  EXPECT_TRUE(Kinds(dialog).empty());
}

// A key with text raises down, press and up; down and up carry the virtual key 0x41 while press
// carries the character 'a'.
TEST_F(QtLayer, KeysCarryVirtualKeysAndCodePageCharacters) {
  const BasilHandle form = ShownForm();
  Input(form, BASIL_IN_KEY, 0, 0, 0, 0, 'A', "a");
  ASSERT_EQ(Kinds(form), (std::vector<int>{BASIL_EV_KEY_DOWN, BASIL_EV_KEY_PRESS, BASIL_EV_KEY_UP}));
  EXPECT_EQ(g_events[0].event.key, 0x41);
  EXPECT_EQ(g_events[1].event.key, 'a');
  EXPECT_EQ(g_events[2].event.key, 0x41);

  // Letters, digits, function keys, arrows, Enter, Escape and friends come
  // back as the virtual keys they were sent as.
  std::vector<int> keys = {0x08, 0x09, 0x0D, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28,
                           0x2D, 0x2E, 0x60, 0x69, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F, 0x10, 0x11, 0x12, 0xBA,
                           0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xDB, 0xDC, 0xDD, 0xDE};
  // Digits and capital letters are sent as their own character codes.
  for (int c = '0'; c <= '9'; ++c) keys.push_back(c);
  for (int c = 'A'; c <= 'Z'; ++c) keys.push_back(c);
  // The function-key range, twelve codes from 0x70.
  for (int f = 0x70; f <= 0x7B; ++f) keys.push_back(f);
  // Each key is sent without text and only its down event is checked, so keys that yield no
  // character must still round-trip.
  for (int vk : keys) {
    g_events.clear();
    Input(form, BASIL_IN_KEY, 0, 0, 0, 0, vk);
    const Recorded* down = First(BASIL_EV_KEY_DOWN);
    ASSERT_NE(down, nullptr) << "key " << vk;
    EXPECT_EQ(down->event.key, vk);
  }

  g_events.clear();
  // Enter sent without text still yields a key press carrying 13.
  Input(form, BASIL_IN_KEY, 0, 0, 0, 0, 0x0D);
  ASSERT_NE(First(BASIL_EV_KEY_PRESS), nullptr);
  EXPECT_EQ(First(BASIL_EV_KEY_PRESS)->event.key, 13);

  g_events.clear();
  // With Shift and the code-page byte 0xC9 as text, the press must carry 0xC9 as an unsigned
  // value, not the negative number a signed char holds.
  Input(form, BASIL_IN_KEY, 0, 0, 0, BASIL_SHIFT, 'E', "\xc9");
  ASSERT_NE(First(BASIL_EV_KEY_PRESS), nullptr);
  EXPECT_EQ(First(BASIL_EV_KEY_PRESS)->event.key, 0xC9);
  EXPECT_EQ(First(BASIL_EV_KEY_DOWN)->event.shift, BASIL_SHIFT);
}

// Over about 200 ms a 10 ms timer must fire at least three times while the enabled interval-0
// timer never fires; once disabled, 50 ms of waiting brings no tick.
TEST_F(QtLayer, TimersWithIntervalZeroNeverFire) {
  const BasilHandle idle = gui->controls.create(BASIL_KIND_TIMER, B("Timer1"));
  // Arguments are the interval and the enabled flag; the call near the end of the test passes 10,
  // 0 to stop the ticking timer.
  gui->controls.set_timer(idle, 0, 1);
  const BasilHandle ticking = gui->controls.create(BASIL_KIND_TIMER, B("Timer2"));
  gui->controls.set_timer(ticking, 10, 1);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (std::chrono::steady_clock::now() < until) gui->loop.wait(20);
  gui->controls.set_timer(ticking, 10, 0);
  EXPECT_TRUE(Kinds(idle).empty());
  // Three out of some twenty possible ticks: a loose bound, so a busy machine does not fail the
  // test.
  EXPECT_GE(Kinds(ticking).size(), 3u);
  EXPECT_EQ(Kinds(ticking)[0], BASIL_EV_TIMER);
  g_events.clear();
  gui->loop.wait(50);
  EXPECT_TRUE(Kinds(ticking).empty());
}

// A wake issued before the wait ends it early, so wait(5000) returns in under 2 s; a later
// wait(100) with nothing pending must run for at least 90 ms.
TEST_F(QtLayer, WakeEndsAWait) {
  gui->loop.wake();
  const auto start = std::chrono::steady_clock::now();
  gui->loop.wait(5000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  const auto again = std::chrono::steady_clock::now();
  gui->loop.wait(100);  // nothing to do: the timeout ends it
  EXPECT_GE(std::chrono::steady_clock::now() - again, std::chrono::milliseconds(90));
}

// A repaint with no arguments paints before invoke returns: PAINT is recorded without pumping.
TEST_F(QtLayer, RepaintPaintsBeforeItReturns) {
  const BasilHandle form = ShownForm();
  gui->controls.set_number(form, BASIL_PROP_COLOR, 0x0000FF);
  gui->controls.invoke(form, BASIL_ACT_REPAINT, nullptr, 0, B(""));
  EXPECT_EQ(Kinds(form), (std::vector<int>{BASIL_EV_PAINT}));
}

// A timer handler that returns 1 stands for an engine error; the modal message box must then end
// on its own, returning 0 within 5 s, instead of waiting for a button.
TEST_F(QtLayer, AnEngineErrorEndsTheMessageBox) {
  const BasilHandle timer = gui->controls.create(BASIL_KIND_TIMER, B("Timer1"));
  // RaiseStub returns what g_answer gives: 1 on this timer's tick, 0 for every other event.
  g_answer = [timer](BasilHandle h, int kind, BasilEvent*) { return h == timer && kind == BASIL_EV_TIMER ? 1 : 0; };
  gui->controls.set_timer(timer, 20, 1);
  // The expected result 0 is also cancel_result and Help's result, so the check proves the box
  // ended, not how.
  const BasilButton buttons[] = {{B("&Yes"), 6}, {B("&No"), 7}, {B("Help"), 0}};
  BasilMessage message{};
  message.caption = B("Caption");
  message.text = B("Question?");
  message.icon = 4;
  message.buttons = buttons;
  message.count = 3;
  message.cancel_result = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(gui->dialogs.message(&message), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(Kinds(timer).empty());

  // The same for a popup menu, which is told it opens first, and a file dialog.
  const BasilHandle popup = gui->controls.create(BASIL_KIND_POPUP_MENU, B("PopupMenu1"));
  const BasilHandle item = gui->controls.create(BASIL_KIND_MENU_ITEM, B("Item1"));
  gui->controls.set_text(item, BASIL_PROP_CAPTION, B("Item"));
  // Arguments: the item's handle narrowed to 32 bits and the position -1, as in every insert here.
  const int32_t insert[] = {static_cast<int32_t>(item), -1};
  gui->controls.invoke(popup, BASIL_ACT_MENU_INSERT, insert, 2, B(""));
  g_events.clear();
  gui->dialogs.popup(popup, 50, 50);
  EXPECT_EQ(Kinds(popup), (std::vector<int>{BASIL_EV_POPUP}));
  EXPECT_FALSE(Kinds(timer).empty());

  // The filter holds description|pattern pairs with ; between the patterns of one pair;
  // filter_index 2 picks the second pair.
  BasilFileDialog file{};
  file.title = B("Open");
  file.filter = B("Text|*.txt;*.log|All|*.*");
  file.filter_index = 2;
  BasilBytes chosen{};
  int32_t index = 0;
  EXPECT_EQ(gui->dialogs.file(&file, &chosen, &index), 0);
  // Stopping the timer keeps its ticks out of g_events in later tests.
  gui->controls.set_timer(timer, 20, 0);
}

// Builds File > Open with a shortcut and a check, attaches the bar to a form, and requires the
// menu height to be non-zero only while the bar is attached and has a visible item.
TEST_F(QtLayer, MenuItemsReportClicksAndKeepTheirChecks) {
  const BasilHandle form = ShownForm();
  const BasilHandle menu = gui->controls.create(BASIL_KIND_MAIN_MENU, B("MainMenu1"));
  const BasilHandle file = gui->controls.create(BASIL_KIND_MENU_ITEM, B("File1"));
  const BasilHandle open = gui->controls.create(BASIL_KIND_MENU_ITEM, B("Open1"));
  gui->controls.set_text(file, BASIL_PROP_CAPTION, B("&File"));
  gui->controls.set_text(open, BASIL_PROP_CAPTION, B("&Open"));
  gui->controls.set_text(open, BASIL_PROP_SHORTCUT, B("Ctrl+O"));
  // CHECKED is set by the engine; a triggered item must keep it rather than toggle it.
  gui->controls.set_number(open, BASIL_PROP_CHECKED, 1);
  // Open goes into File, then File into the bar; each insert takes the child's handle and -1.
  const int32_t intoFile[] = {static_cast<int32_t>(open), -1};
  gui->controls.invoke(file, BASIL_ACT_MENU_INSERT, intoFile, 2, B(""));
  const int32_t intoBar[] = {static_cast<int32_t>(file), -1};
  gui->controls.invoke(menu, BASIL_ACT_MENU_INSERT, intoBar, 2, B(""));
  EXPECT_EQ(gui->controls.get_number(form, BASIL_PROP_MENU_HEIGHT), 0);
  const int32_t attach = static_cast<int32_t>(menu);
  gui->controls.invoke(form, BASIL_ACT_SET_MENU, &attach, 1, B(""));
  // Height 0 before the attach and 19 after: the bar counts only once a form holds it.
  EXPECT_EQ(gui->controls.get_number(form, BASIL_PROP_MENU_HEIGHT), 19);
  EXPECT_EQ(Str(gui->controls.get_text(open, BASIL_PROP_SHORTCUT)), "Ctrl+O");

  // A trigger raises CLICK on the item only and leaves CHECKED at 1.
  Input(open, BASIL_IN_TRIGGER);
  EXPECT_EQ(Kinds(open), (std::vector<int>{BASIL_EV_CLICK}));
  EXPECT_EQ(gui->controls.get_number(open, BASIL_PROP_CHECKED), 1);

  // The shortcut chooses the item as a keyboard would.
  g_events.clear();
  // Ctrl+O on the form goes to the menu item: the item gets CLICK and the form gets no key events
  // at all.
  Input(form, BASIL_IN_KEY, 0, 0, 0, BASIL_CTRL, 'O');
  EXPECT_EQ(Kinds(open), (std::vector<int>{BASIL_EV_CLICK}));
  EXPECT_TRUE(Kinds(form).empty());

  // Hidden items leave no menu bar.
  gui->controls.set_number(file, BASIL_PROP_MENU_VISIBLE, 0);
  // Hiding File, the bar's only item, brings the height back to 0.
  EXPECT_EQ(gui->controls.get_number(form, BASIL_PROP_MENU_HEIGHT), 0);
}

// A right click on a form with an attached popup opens the popup modally; a timer inside that
// modal loop presses Down and Enter, so the item's click is reported before the form's mouse up.
TEST_F(QtLayer, ARightClickOpensTheFormsPopupMenu) {
  const BasilHandle form = ShownForm();
  const BasilHandle popup = gui->controls.create(BASIL_KIND_POPUP_MENU, B("PopupMenu1"));
  const BasilHandle item = gui->controls.create(BASIL_KIND_MENU_ITEM, B("Copy1"));
  gui->controls.set_text(item, BASIL_PROP_CAPTION, B("&Copy"));
  const int32_t insert[] = {static_cast<int32_t>(item), -1};
  gui->controls.invoke(popup, BASIL_ACT_MENU_INSERT, insert, 2, B(""));
  const int32_t attach = static_cast<int32_t>(popup);
  gui->controls.invoke(form, BASIL_ACT_ATTACH_POPUP, &attach, 1, B(""));

  // While the menu is open, a timer chooses its first item by keyboard.
  const BasilHandle timer = gui->controls.create(BASIL_KIND_TIMER, B("Timer1"));
  // Captures by reference, including this for gui and Input; valid only while the test runs, which
  // is why TearDown clears g_answer.
  g_answer = [&](BasilHandle h, int kind, BasilEvent*) {
    if (h != timer) return 0;
    // The timer stops first, so a later tick cannot send the keys again while the menu closes.
    gui->controls.set_timer(timer, 0, 0);
    // 0x28 then 0x0D: down to the first item, then Enter to choose it.
    Input(popup, BASIL_IN_KEY, 0, 0, 0, 0, 0x28);
    Input(popup, BASIL_IN_KEY, 0, 0, 0, 0, 0x0D);
    return 0;
  };
  gui->controls.set_timer(timer, 20, 1);
  Input(form, BASIL_IN_CLICK, 20, 30, 1);
  // Only the handle and kind of each non-timer, non-incidental event are compared.
  std::vector<std::pair<BasilHandle, int>> seen;
  for (const Recorded& r : g_events) {
    // Paints, hints and moves come as the menu covers the form, goes over
    // its item and leaves the mouse over the form again.
    const bool incidental = r.kind == BASIL_EV_PAINT || r.kind == BASIL_EV_HINT || r.kind == BASIL_EV_MOUSE_MOVE;
    if (r.handle != timer && !incidental) seen.emplace_back(r.handle, r.kind);
  }
  // Order matters: the menu opens on mouse down and its modal loop ends before the form's mouse up
  // is raised.
  const std::vector<std::pair<BasilHandle, int>> expected = {
      {form, BASIL_EV_MOUSE_DOWN}, {popup, BASIL_EV_POPUP}, {item, BASIL_EV_CLICK}, {form, BASIL_EV_MOUSE_UP}};
  EXPECT_EQ(seen, expected);
}

// The font dialog runs modally while timer ticks drive it: a TRIGGER presses Apply, then a key 13
// confirms; a second run ended by CLOSE must leave the engine's font untouched.
TEST_F(QtLayer, FontDialogAppliesConfirmsAndCancels) {
  const BasilHandle dialog = gui->controls.create(BASIL_KIND_FONT_DIALOG, B("FontDialog1"));
  const BasilHandle timer = gui->controls.create(BASIL_KIND_TIMER, B("Timer1"));
  BasilFont font{};
  std::strcpy(font.name, "Courier New");
  font.height = 16;  // 12 points
  font.color = 0x0000FF;
  font.style = 1;
  // Ticks press Apply, then confirm; the apply event finds the choice in
  // the engine's own font.
  std::vector<int> steps = {BASIL_IN_TRIGGER, BASIL_IN_KEY};
  std::vector<std::string> applied;
  // Each tick takes the next step off the front; key 13 is set on every step but only matters for
  // the KEY step.
  g_answer = [&](BasilHandle h, int kind, BasilEvent*) {
    // font.name is read during APPLY, so the layer must already have written the choice into the
    // engine's font when it raises that event.
    if (h == dialog && kind == BASIL_EV_APPLY) applied.push_back(font.name);
    if (h == timer && kind == BASIL_EV_TIMER && !steps.empty()) {
      BasilInput in{};
      in.kind = steps.front();
      in.key = 13;  // Enter
      steps.erase(steps.begin());
      gui->controls.simulate(dialog, &in);
    }
    return 0;
  };
  gui->controls.set_timer(timer, 20, 1);
  // The first field 1 << 15 asks for the Apply button; the second run passes all zeros.
  const BasilFontDialog withApply{1 << 15, 0, 0};
  // 1 for confirmed; height, style and colour come back as given because nothing changed them in
  // the dialog.
  EXPECT_EQ(gui->dialogs.font(dialog, &withApply, &font), 1);
  ASSERT_EQ(applied.size(), 1u);
  EXPECT_FALSE(applied[0].empty());
  EXPECT_EQ(font.height, 16);
  EXPECT_EQ(font.style, 1);
  EXPECT_EQ(font.color, 0x0000FF);

  // The close button cancels and leaves the font alone.
  steps = {BASIL_IN_CLOSE};
  // A marker name: if a cancel wrote the font back, this would be replaced.
  std::strcpy(font.name, "Kept");
  const BasilFontDialog plain{0, 0, 0};
  // 0 for cancelled.
  EXPECT_EQ(gui->dialogs.font(dialog, &plain, &font), 0);
  EXPECT_STREQ(font.name, "Kept");
  gui->controls.set_timer(timer, 20, 0);
}

// Text keeps its code-page bytes; clipboard_content reports 1 for text and bit 2 for a picture; a
// 2 x 2 picture reads back pixel for pixel; after clear, content is 0 and reading a picture
// returns 1.
TEST_F(QtLayer, ClipboardHoldsTextOrAPicture) {
  gui->desktop.set_clipboard_text(B("caf\xE9 \x80 5"));
  EXPECT_EQ(Str(gui->desktop.clipboard_text()), "caf\xE9 \x80 5");
  EXPECT_EQ(gui->desktop.clipboard_content(), 1);
  const uint32_t pixels[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00123456};
  gui->desktop.set_clipboard_picture(2, 2, pixels);
  // Only bit 2 is checked, so this test does not say whether the text survives setting a picture.
  EXPECT_EQ(gui->desktop.clipboard_content() & 2, 2);
  int32_t w = 0, h = 0;
  const uint32_t* back = nullptr;
  // 0 means a picture was there; back then points at pixels the layer holds.
  ASSERT_EQ(gui->desktop.clipboard_picture(&w, &h, &back), 0);
  ASSERT_EQ(w * h, 4);
  EXPECT_EQ(std::vector<uint32_t>(back, back + 4), std::vector<uint32_t>(pixels, pixels + 4));
  gui->desktop.clear_clipboard();
  EXPECT_EQ(gui->desktop.clipboard_content(), 0);
  EXPECT_EQ(gui->desktop.clipboard_picture(&w, &h, &back), 1);
}

// A simulated close only asks: CLOSE is raised and the form still exists to be grabbed into a PNG
// afterwards.
TEST_F(QtLayer, CloseAsksTheEngineAndGrabSavesAPicture) {
  const BasilHandle form = ShownForm();
  Input(form, BASIL_IN_CLOSE);
  Pump();
  EXPECT_EQ(Kinds(form), (std::vector<int>{BASIL_EV_CLOSE}));

  // Named with the pid for the same reason as ScratchFile.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("basil-qt-grab-" + std::to_string(getpid()) + ".png")).string();
  ASSERT_EQ(gui->controls.grab(form, B(path)), 0);
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  // The eight-byte PNG signature; this proves a PNG was written, not what it shows.
  EXPECT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::filesystem::remove(path);
}

// ---- Canvases: drawing on the engine's memory, pictures shown by forms ----

struct Buffer {
  // Pixels row by row with stride w; At masks off the top byte so tests compare 0x00RRGGBB only.
  int32_t w, h;
  std::vector<uint32_t> px;
  Buffer(int32_t width, int32_t height) : w(width), h(height), px(size_t(width) * height, 0) {}
  // Surface fields: pixels, width, height, stride in pixels, then two more; the document test puts
  // a document handle in the fifth and the owner-draw test a control in the sixth.
  BasilSurface Surface() { return BasilSurface{px.data(), w, h, w, 0, 0}; }
  uint32_t At(int x, int y) const { return px[size_t(y) * w + x] & 0xFFFFFF; }
};

// Engine colours come out with red and blue swapped in the pixels, as the shape test shows: pen
// 0x0000FF draws 0xFF0000. Pen width 1 and mode 4 serve every plain draw here.
BasilCanvasState Colours(int32_t pen, int32_t brush) {
  BasilCanvasState s{};
  s.pen_color = pen, s.brush_color = brush, s.pen_width = 1, s.pen_mode = 4;
  return s;
}

// Checks the edge rules on a 12 x 10 buffer: a line includes both end points, filled rectangles
// exclude their right and bottom edges, frames leave the inside, and ellipses leave the corners.
TEST_F(QtLayer, ShapesLandInTheEnginesMemoryWithExclusiveEdges) {
  Buffer b(12, 10);
  const BasilSurface s = b.Surface();
  const BasilCanvasState red = Colours(0x0000FF, 0x00FF00);
  // Rectangles are left, top, right, bottom: fill {2,2,5,4} covers x 2..4 and y 2..3, so (4,3) is
  // filled while (5,3) and (4,4) are not.
  const int32_t line[] = {0, 0, 9, 0}, fill[] = {2, 2, 5, 4}, frame[] = {6, 2, 10, 6}, oval[] = {0, 6, 6, 10};
  gui->raster.draw(&s, &red, BASIL_SHAPE_LINE, line, 4, B(""));
  gui->raster.draw(&s, &red, BASIL_SHAPE_FILL, fill, 4, B(""));
  gui->raster.draw(&s, &red, BASIL_SHAPE_FRAME, frame, 4, B(""));
  gui->raster.draw(&s, &red, BASIL_SHAPE_ELLIPSE, oval, 4, B(""));
  // Pixels are 0x00RRGGBB: the colour 0x0000FF (red) is 0xFF0000.
  EXPECT_EQ(b.At(0, 0), 0xFF0000u);
  EXPECT_EQ(b.At(9, 0), 0xFF0000u);  // both end points of a line
  EXPECT_EQ(b.At(10, 0), 0u);
  EXPECT_EQ(b.At(4, 3), 0x00FF00u);
  EXPECT_EQ(b.At(5, 3), 0u);  // right edge exclusive
  EXPECT_EQ(b.At(4, 4), 0u);  // bottom edge exclusive
  // The frame {6,2,10,6} puts brush colour at (9,5), its last column and row, and nothing at x 10.
  EXPECT_EQ(b.At(9, 5), 0x00FF00u);
  EXPECT_EQ(b.At(10, 5), 0u);
  EXPECT_EQ(b.At(7, 3), 0u);  // a frame's inside stays
  EXPECT_EQ(b.At(0, 6), 0u);  // an ellipse's corner stays
  // The ellipse in {0,6,6,10} reaches x 0 at its middle row 8 but not x 6, the exclusive right
  // edge.
  EXPECT_EQ(b.At(0, 8), 0xFF0000u);
  EXPECT_EQ(b.At(6, 8), 0u);
}

// After forget the layer must keep nothing tied to the first buffer's address; the second buffer
// may be allocated at that same address and must still be filled.
TEST_F(QtLayer, AForgottenPictureIsNeverDrawnOnAgain) {
  const BasilCanvasState s = Colours(0xFFFFFF, 0xFFFFFF);
  const int32_t fill[] = {0, 0, 4, 4};
  auto first = std::make_unique<Buffer>(4, 4);
  BasilSurface a = first->Surface();
  gui->raster.draw(&a, &s, BASIL_SHAPE_FILL, fill, 4, B(""));
  // forget takes the pixel pointer, so whatever the layer ties to it is dropped before the memory
  // is freed and perhaps reused by the second buffer.
  gui->raster.forget(first->px.data());
  first.reset();
  Buffer second(4, 4);
  const BasilSurface b = second.Surface();
  gui->raster.draw(&b, &s, BASIL_SHAPE_FILL, fill, 4, B(""));
  EXPECT_EQ(second.At(3, 3), 0xFFFFFFu);
}

// A repaint raises PAINT once; after that, show of a changed area draws from the attached memory
// without a PAINT event, and grab does not ask the engine either.
TEST_F(QtLayer, AFormPaintsItsPictureAfreshOnlyWhenItMust) {
  const BasilHandle form = ShownForm(50, 50, 40, 30);
  Buffer picture(40, 30);
  for (uint32_t& p : picture.px) p = 0x0000FF;  // blue
  const BasilSurface s = picture.Surface();
  // The layer reads this surface later, so picture must outlive the attachment; it is detached at
  // the end.
  gui->raster.attach(form, &s);
  gui->controls.invoke(form, BASIL_ACT_REPAINT, nullptr, 0, B(""));
  EXPECT_EQ(Kinds(form), (std::vector<int>{BASIL_EV_PAINT}));
  g_events.clear();
  picture.px[0] = 0xFF0000;
  // The pixel at (0,0) changed; the area given is that one pixel.
  gui->raster.show(form, 0, 0, 1, 1);
  Pump();
  EXPECT_TRUE(Kinds(form).empty());  // shown as it is, no paint event
  const std::string file = ScratchFile("picture.png");
  ASSERT_EQ(gui->controls.grab(form, B(file)), 0);
  EXPECT_TRUE(Kinds(form).empty());
  std::filesystem::remove(file);
  gui->raster.attach(form, nullptr);
}

// begin_document takes the page width and height in dots plus a resolution, then a job name; a
// surface whose fifth field is the document draws on its current page.
TEST_F(QtLayer, DocumentsBecomePdfFiles) {
  // 4961 x 7016 dots at 600 per inch is about 8.27 x 11.69 inches.
  const BasilHandle doc = gui->raster.begin_document(4961, 7016, 600, B("job"));
  ASSERT_NE(doc, 0u);
  const BasilSurface page{nullptr, 0, 0, 0, doc, 0};
  const BasilCanvasState s = Colours(0, 0xFFFFFF);
  const int32_t at[] = {100, 100};
  gui->raster.draw(&page, &s, BASIL_SHAPE_TEXT, at, 2, B("page"));
  // new_page starts a second, empty page before the end.
  gui->raster.new_page(doc);
  const std::string file = ScratchFile("document.pdf");
  ASSERT_EQ(gui->raster.end_document(doc, B(file)), 0);
  std::ifstream in(file, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  std::filesystem::remove(file);
  // The empty file name also makes this call invalid, so the non-zero result does not tell which
  // of the two caused it.
  EXPECT_NE(gui->raster.end_document(doc, B("")), 0);  // ended already
}

}  // namespace

// Arms a 60 s alarm, runs every test, then ends with _exit, so no static destructors or atexit
// handlers run.
int main(int argc, char** argv) {
  // A test that hangs ends the process rather than the test run.
  std::signal(SIGALRM, [](int) {
    // The handler uses only write and _exit, which are async-signal-safe; the message is a static
    // array, so its length is known without strlen.
    static const char message[] = "qt layer test: watchdog expired\n";
    (void)!write(2, message, sizeof message - 1);
    _exit(2);
  });
  // One alarm for the whole process: 60 s bounds all tests together, not each one.
  alarm(60);
  ::testing::InitGoogleTest(&argc, argv);
  const int rc = RUN_ALL_TESTS();
  // Flushed by hand because _exit skips the stdio flush that a normal exit would do.
  std::fflush(stdout);
  std::fflush(stderr);
  // The layer's widgets live until the process ends, as in the engine.
  _exit(rc);
}

// ---- Controls ----

class QtControls : public QtLayer {
 protected:
  // A control of `kind` shown on `form` at a known place.
  BasilHandle Child(BasilHandle form, int kind, int x, int y, int w, int h) {
    // Create, parent, place and show, then pump and clear, so the control's own start-up events
    // never reach a test's checks; coordinates are relative to the parent.
    const BasilHandle c = gui->controls.create(kind, B("control"));
    gui->controls.set_parent(c, form);
    gui->controls.set_geometry(c, x, y, w, h);
    gui->controls.set_visible(c, 1);
    Pump();
    g_events.clear();
    return c;
  }
};

TEST_F(QtControls, InputOnTheFormReachesTheControlUnderThePoint) {
  const BasilHandle form = ShownForm();
  // Panel at (50,40) sized 100 x 60 and a label at (10,10) inside it, which is (60,50) to (100,70)
  // on the form.
  const BasilHandle panel = Child(form, BASIL_KIND_PANEL, 50, 40, 100, 60);
  const BasilHandle label = Child(panel, BASIL_KIND_LABEL, 10, 10, 40, 20);
  // (60,45) lies on the panel above the label, so the panel gets the events at (60-50, 45-40) =
  // (10,5).
  Input(form, BASIL_IN_CLICK, 60, 45);
  EXPECT_EQ(Kinds(panel), (std::vector<int>{BASIL_EV_MOUSE_DOWN, BASIL_EV_MOUSE_UP, BASIL_EV_CLICK}));
  EXPECT_TRUE(Kinds(form).empty());  // not passed on to the parent
  EXPECT_EQ(g_events[0].event.x, 10);
  EXPECT_EQ(g_events[0].event.y, 5);
  g_events.clear();
  // (65,55) is (15,15) in the panel, inside the label's 10..50 by 10..30.
  Input(form, BASIL_IN_CLICK, 65, 55);  // on the label inside the panel
  EXPECT_EQ(Kinds(label), (std::vector<int>{BASIL_EV_MOUSE_DOWN, BASIL_EV_MOUSE_UP, BASIL_EV_CLICK}));
  EXPECT_TRUE(Kinds(panel).empty());
  // Hidden controls take nothing; their own Visible flag survives a new
  // parent.
  g_events.clear();
  gui->controls.set_visible(panel, 0);
  // The click at (60,45) now reaches the form itself.
  Input(form, BASIL_IN_CLICK, 60, 45);
  EXPECT_TRUE(Kinds(panel).empty());
  EXPECT_EQ(Kinds(form).size(), 3u);
}

// The engine owns check and down states: a click raises CLICK but leaves CHECKED at 0 until the
// engine sets it, and a clicked speed button is not down.
TEST_F(QtControls, ChecksAndDownStatesAreTheEngines) {
  const BasilHandle form = ShownForm();
  const BasilHandle check = Child(form, BASIL_KIND_CHECK_BOX, 10, 10, 100, 20);
  const BasilHandle speed = Child(form, BASIL_KIND_SPEED_BUTTON, 10, 40, 25, 25);
  Input(check, BASIL_IN_CLICK, 5, 10);
  EXPECT_NE(First(BASIL_EV_CLICK), nullptr);
  EXPECT_EQ(gui->controls.get_number(check, BASIL_PROP_CHECKED), 0);  // a click only asks
  gui->controls.set_number(check, BASIL_PROP_CHECKED, 1);
  EXPECT_EQ(gui->controls.get_number(check, BASIL_PROP_CHECKED), 1);
  g_events.clear();
  Input(speed, BASIL_IN_CLICK, 5, 5);
  EXPECT_EQ(Kinds(speed), (std::vector<int>{BASIL_EV_MOUSE_DOWN, BASIL_EV_MOUSE_UP, BASIL_EV_CLICK}));
  EXPECT_EQ(gui->controls.get_number(speed, BASIL_PROP_DOWN), 0);
}

// Text set by the engine raises CHANGE; typing raises down, press, change and up, appends at the
// caret and sets MODIFIED.
TEST_F(QtControls, EditsReportChangesAndShowTheirMask) {
  const BasilHandle form = ShownForm();
  const BasilHandle edit = Child(form, BASIL_KIND_EDIT, 10, 10, 120, 21);
  gui->controls.set_text(edit, BASIL_PROP_TEXT, B("caf\xe9"));
  EXPECT_EQ(Str(gui->controls.get_text(edit, BASIL_PROP_TEXT)), "caf\xe9");
  EXPECT_EQ(Kinds(edit), (std::vector<int>{BASIL_EV_CHANGE}));
  g_events.clear();
  // The caret stands after the text set above, so 'x' is appended.
  Input(edit, BASIL_IN_KEY, 0, 0, 0, 0, 'X', "x");
  EXPECT_EQ(Kinds(edit), (std::vector<int>{BASIL_EV_KEY_DOWN, BASIL_EV_KEY_PRESS, BASIL_EV_CHANGE, BASIL_EV_KEY_UP}));
  EXPECT_EQ(Str(gui->controls.get_text(edit, BASIL_PROP_TEXT)), "caf\xe9x");
  EXPECT_EQ(gui->controls.get_number(edit, BASIL_PROP_MODIFIED), 1);
  // Text that fits the mask, with '_' in the unfilled places, reads back unchanged.
  gui->controls.set_text(edit, BASIL_PROP_EDIT_MASK, B("00/00;_"));
  gui->controls.set_text(edit, BASIL_PROP_TEXT, B("1_/3_"));
  EXPECT_EQ(Str(gui->controls.get_text(edit, BASIL_PROP_TEXT)), "1_/3_");
}

TEST_F(QtControls, ListsShowTheEnginesItemsAndKeepTheSelection) {
  const BasilHandle form = ShownForm();
  const BasilHandle list = Child(form, BASIL_KIND_LIST_BOX, 10, 10, 120, 100);
  // Items 16 high put the second row at y 16..31, so the click at y 20 below selects index 1.
  gui->controls.set_number(list, BASIL_PROP_ITEM_HEIGHT, 16);
  for (const char* s : {"a", "b", "c"}) gui->controls.item_insert(list, -1, -1, B(s));
  gui->controls.set_number(list, BASIL_PROP_ITEM_INDEX, 2);
  gui->controls.item_remove(list, 2);  // the current item goes: none is current
  EXPECT_EQ(gui->controls.get_number(list, BASIL_PROP_ITEM_INDEX), -1);
  EXPECT_TRUE(Kinds(list).empty());     // the engine's changes are no clicks
  Input(list, BASIL_IN_CLICK, 10, 20);  // the second row
  EXPECT_EQ(gui->controls.get_number(list, BASIL_PROP_ITEM_INDEX), 1);
  const std::vector<int> kinds = Kinds(list);
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), BASIL_EV_CLICK), 1);
  // With multi-select on, selecting item 0 adds to the current item 1: two are selected.
  gui->controls.set_number(list, BASIL_PROP_MULTI_SELECT, 1);
  gui->controls.item_set_number(list, 0, BASIL_PROP_ITEM_SELECTED, 1);
  EXPECT_EQ(gui->controls.get_number(list, BASIL_PROP_SEL_COUNT), 2);
  // ITEM_AT takes a point and answers the row under it: (5,5) is row 0.
  EXPECT_EQ(gui->controls.invoke(list, BASIL_ACT_ITEM_AT, std::vector<int32_t>{5, 5}.data(), 2, B("")), 0);
}

// With style 1 the layer raises DRAW_ITEM for each row during the paint: key is the index, button
// 1 when selected, y and h the row's place.
TEST_F(QtControls, OwnerDrawnItemsAreDrawnWhileThePainterIsLive) {
  const BasilHandle form = ShownForm();
  const BasilHandle list = Child(form, BASIL_KIND_LIST_BOX, 10, 10, 120, 100);
  gui->controls.set_number(list, BASIL_PROP_STYLE, 1);
  gui->controls.set_number(list, BASIL_PROP_ITEM_HEIGHT, 20);
  for (const char* s : {"a", "b"}) gui->controls.item_insert(list, -1, -1, B(s));
  gui->controls.set_number(list, BASIL_PROP_ITEM_INDEX, 1);
  g_answer = [](BasilHandle, int kind, BasilEvent* e) {
    // answer 1 marks the item as drawn by the engine, as the owner-drawing grab test shows.
    if (kind == BASIL_EV_DRAW_ITEM) e->answer = 1;
    return 0;
  };
  g_events.clear();
  gui->controls.invoke(list, BASIL_ACT_REPAINT, nullptr, 0, B(""));
  std::vector<const Recorded*> draws;
  for (const Recorded& r : g_events)
    if (r.kind == BASIL_EV_DRAW_ITEM) draws.push_back(&r);
  // At least two, since a paint may raise DRAW_ITEM more than once per item; only the first two
  // records are checked.
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws[0]->event.key, 0);
  EXPECT_EQ(draws[0]->event.button, 0);
  EXPECT_EQ(draws[1]->event.key, 1);
  EXPECT_EQ(draws[1]->event.button, 1);  // selected
  EXPECT_EQ(draws[1]->event.y, 20);
  EXPECT_EQ(draws[1]->event.h, 20);
}

// Nodes are numbered by absolute index in display order, children right after their parent: after
// a1 goes under a, b is node 2.
TEST_F(QtControls, TreeNodesByAbsoluteIndexAndWhatTheUserDoes) {
  const BasilHandle form = ShownForm();
  const BasilHandle tree = Child(form, BASIL_KIND_TREE_VIEW, 10, 10, 150, 150);
  gui->controls.item_insert(tree, -1, -1, B("a"));
  gui->controls.item_insert(tree, -1, -1, B("b"));
  gui->controls.item_insert(tree, -1, 0, B("a1"));  // a's child: node 1, b moves to 2
  gui->controls.item_set_text(tree, 2, B("B"));
  gui->controls.item_set_number(tree, 0, BASIL_PROP_ITEM_EXPANDED, 1);
  EXPECT_TRUE(Kinds(tree).empty());  // the engine's changes are not reported
  // With a expanded the rows are a, a1, b; y 4, 20 and 36 landing on rows 0, 1 and 2 means rows
  // here are 13 to 18 pixels high.
  EXPECT_EQ(gui->controls.invoke(tree, BASIL_ACT_ITEM_AT, std::vector<int32_t>{20, 36}.data(), 2, B("")), 2);
  // A user click selects, and SELECT carries node 1.
  Input(tree, BASIL_IN_CLICK, 20, 20);  // row 1: a1
  const Recorded* select = First(BASIL_EV_SELECT);
  ASSERT_NE(select, nullptr);
  EXPECT_EQ(select->event.key, 1);
  g_events.clear();
  gui->controls.item_set_number(tree, 0, BASIL_PROP_ITEM_EXPANDED, 0);
  // A double click on the collapsed a expands it; EXPAND reports node 0 with button 1.
  Input(tree, BASIL_IN_DBLCLICK, 20, 4);  // opens a: reported, shown already
  const Recorded* expand = First(BASIL_EV_EXPAND);
  ASSERT_NE(expand, nullptr);
  EXPECT_EQ(expand->event.key, 0);
  EXPECT_EQ(expand->event.button, 1);
  EXPECT_EQ(gui->controls.item_number(tree, 0, BASIL_PROP_ITEM_EXPANDED), 1);
  // Removing a takes a1 with it, leaving b as node 0 in the top row.
  gui->controls.item_remove(tree, 0);  // a with its child
  EXPECT_EQ(gui->controls.invoke(tree, BASIL_ACT_ITEM_AT, std::vector<int32_t>{20, 4}.data(), 2, B("")), 0);
}

// Section 0 made 80 wide, so x 100 falls in section 1, which SECTION_CLICK reports in key.
TEST_F(QtControls, HeaderSectionsAndScrollBoxes) {
  const BasilHandle form = ShownForm();
  const BasilHandle header = Child(form, BASIL_KIND_HEADER, 0, 0, 300, 17);
  gui->controls.item_insert(header, -1, -1, B("one"));
  gui->controls.item_insert(header, -1, -1, B("two"));
  gui->controls.item_set_number(header, 0, BASIL_PROP_ITEM_WIDTH, 80);
  EXPECT_EQ(gui->controls.item_number(header, 0, BASIL_PROP_ITEM_WIDTH), 80);
  Input(header, BASIL_IN_CLICK, 100, 5);
  const Recorded* click = First(BASIL_EV_SECTION_CLICK);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->event.key, 1);
  const BasilHandle box = Child(form, BASIL_KIND_SCROLL_BOX, 0, 20, 100, 100);
  // A vertical range of 400 scrolled to 150: the panel at y 160 of the content shows at 10..40 in
  // view, so the click at (10,15) lands on it.
  gui->controls.set_number(box, BASIL_PROP_V_RANGE, 400);
  gui->controls.set_number(box, BASIL_PROP_V_POSITION, 150);
  EXPECT_EQ(gui->controls.get_number(box, BASIL_PROP_V_POSITION), 150);
  const BasilHandle inner = Child(box, BASIL_KIND_PANEL, 0, 160, 50, 30);
  Input(box, BASIL_IN_CLICK, 10, 15);  // scrolled: the panel lies under the point
  EXPECT_EQ(Kinds(inner).size(), 3u);
}

// A rich edit keeps the engine's runs and paragraphs as they were given;
// the selection takes a font and an alignment; text replaces the selection
// with its line breaks; typing raises the key and change events.
TEST_F(QtControls, RichEditsKeepRunsParagraphsAndTheSelection) {
  namespace rich = basil::rich;
  // A format marked as its own rather than inherited, used both to set runs and to build the
  // expected result.
  auto own = [](const char* name, int32_t size, int32_t color, uint8_t style) {
    rich::Format f;
    f.own = true;
    f.name = name, f.size = size, f.color = color, f.style = style;
    return f;
  };
  const BasilHandle form = ShownForm();
  const BasilHandle edit = Child(form, BASIL_KIND_RICH_EDIT, 10, 10, 200, 100);
  rich::Document d;
  // Positions count each \r\n as one: Title is 0..4, its break 5, plain 6..10 and bold 12..15, so
  // SetFormat(12, 4) covers bold.
  d.SetText("Title\r\nplain bold caf\xe9\r\n");
  d.SetFormat(0, 5, own("Times New Roman", 16, 0x800000, rich::kBold));
  d.SetFormat(12, 4, own("Arial", 10, 0x0000FF, rich::kUnderline | rich::kStrikeOut));
  // Only the first paragraph is centred; AlignmentAt(0) reads it back later.
  d.SetAlignment(0, 0, rich::kCenter);
  const std::string encoded = d.Encode();
  gui->controls.set_text(edit, BASIL_PROP_RICH_TEXT, B(encoded));
  EXPECT_EQ(Kinds(edit), (std::vector<int>{BASIL_EV_CHANGE}));
  EXPECT_EQ(Str(gui->controls.get_text(edit, BASIL_PROP_RICH_TEXT)), encoded);
  EXPECT_EQ(Str(gui->controls.get_text(edit, BASIL_PROP_TEXT)), "Title\r\nplain bold caf\xe9\r\n");
  // Text set by the engine leaves MODIFIED at 0, though it raised CHANGE.
  EXPECT_EQ(gui->controls.get_number(edit, BASIL_PROP_MODIFIED), 0);

  gui->controls.set_number(edit, BASIL_PROP_SEL_START, 6);
  gui->controls.set_number(edit, BASIL_PROP_SEL_LENGTH, 5);
  EXPECT_EQ(Str(gui->controls.get_text(edit, BASIL_PROP_SEL_TEXT)), "plain");
  // Size 12, colour, style, then two numbers matching courier.charset 0 and pitch 2 below; the
  // font name goes as the text argument.
  const int32_t font[] = {12, 0x00FF00, rich::kItalic, 0, 2};
  gui->controls.invoke(edit, BASIL_ACT_SEL_FONT, font, 5, B("Courier New"));
  gui->controls.set_number(edit, BASIL_PROP_ALIGNMENT, rich::kRight);
  EXPECT_EQ(gui->controls.get_number(edit, BASIL_PROP_ALIGNMENT), rich::kRight);
  rich::Document back;
  ASSERT_TRUE(rich::Document::Decode(Str(gui->controls.get_text(edit, BASIL_PROP_RICH_TEXT)), back));
  rich::Format courier = own("Courier New", 12, 0x00FF00, rich::kItalic);
  courier.charset = 0, courier.pitch = 2;
  // Only the selected run takes the new font; position 1, in Title, keeps the format it was given.
  EXPECT_EQ(back.FormatAt(7), courier);
  EXPECT_EQ(back.FormatAt(1), d.FormatAt(1));
  EXPECT_EQ(back.AlignmentAt(0), rich::kCenter);
  // Alignment applies to the selection's paragraph, leaving paragraph 0 centred.
  EXPECT_EQ(back.AlignmentAt(7), rich::kRight);

  // The selection replaced by two lines: the caret follows them.
  g_events.clear();
  gui->controls.set_text(edit, BASIL_PROP_SEL_TEXT, B("X\r\nY"));
  EXPECT_EQ(Kinds(edit), (std::vector<int>{BASIL_EV_CHANGE}));
  EXPECT_EQ(Str(gui->controls.get_text(edit, BASIL_PROP_TEXT)), "Title\r\nX\r\nY bold caf\xe9\r\n");
  // X, the break and Y take positions 6, 7 and 8, so the caret lands at 9, right after Y.
  EXPECT_EQ(gui->controls.get_number(edit, BASIL_PROP_SEL_START), 9);
  EXPECT_EQ(gui->controls.get_number(edit, BASIL_PROP_MODIFIED), 1);
  g_events.clear();
  Input(edit, BASIL_IN_KEY, 0, 0, 0, 0, 'Z', "z");
  EXPECT_EQ(Kinds(edit), (std::vector<int>{BASIL_EV_KEY_DOWN, BASIL_EV_KEY_PRESS, BASIL_EV_CHANGE, BASIL_EV_KEY_UP}));
  EXPECT_EQ(Str(gui->controls.get_text(edit, BASIL_PROP_TEXT)), "Title\r\nX\r\nYz bold caf\xe9\r\n");
  // Positions beyond the text stand at its end.
  gui->controls.set_number(edit, BASIL_PROP_SEL_START, 1000);
  // The end is 21: the text holds 24 bytes, and each of its three \r\n counts as one position.
  EXPECT_EQ(gui->controls.get_number(edit, BASIL_PROP_SEL_START), 21);
}

// A picture of control `h` as 0x00RRGGBB pixels (through a PNG file).
struct Grabbed {
  // Width, height and the decoded pixels; left empty with w and h 0 when grab or decode fails.
  int32_t w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t At(int x, int y) const { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; }
};

// Goes through a PNG file because grab writes files; decode turns the bytes back into pixels the
// layer holds, which are copied before returning.
Grabbed GrabOf(const BasilGui* gui, BasilHandle h) {
  Grabbed g;
  const std::string file = ScratchFile("grabbed.png");
  // A failure returns an empty picture, on which At must not be called, so callers assert its size
  // first.
  if (gui->controls.grab(h, B(file)) != 0) return g;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is removed as soon as it is read, before decoding.
  std::filesystem::remove(file);
  const uint32_t* pixels = nullptr;
  if (gui->raster.decode(B(bytes), &g.w, &g.h, &pixels) != 0) return g;
  g.px.assign(pixels, pixels + static_cast<size_t>(g.w) * g.h);
  return g;
}

// A surface with only its sixth field set names the control whose painter is lent during
// DRAW_ITEM; drawing through it at other times must do nothing.
TEST_F(QtControls, OwnerDrawingGoesThroughThePainterLentForTheEvent) {
  const BasilHandle form = ShownForm();
  const BasilHandle list = Child(form, BASIL_KIND_LIST_BOX, 10, 10, 120, 100);
  gui->controls.set_number(list, BASIL_PROP_STYLE, 1);
  gui->controls.set_number(list, BASIL_PROP_ITEM_HEIGHT, 20);
  for (const char* s : {"a", "b"}) gui->controls.item_insert(list, -1, -1, B(s));
  BasilCanvasState red{};
  red.pen_width = 1;
  red.pen_mode = 4;
  red.brush_color = 0x0000FF;
  const BasilSurface lent{nullptr, 0, 0, 0, 0, list};
  // Outside the event nothing is lent: nothing is drawn, nothing breaks.
  const int32_t everywhere[4] = {0, 0, 120, 100};
  // Outside a paint: had this drawn, the whole list would be red and the check on item 0 below
  // would fail.
  gui->raster.draw(&lent, &red, BASIL_SHAPE_FILL, everywhere, 4, B(""));
  const BasilGui* g = gui;
  g_answer = [&](BasilHandle, int kind, BasilEvent* e) {
    if (kind != BASIL_EV_DRAW_ITEM || e->key != 1) return 0;
    // Item 1's rectangle as left, top, right, bottom from the event's x, y, w and h.
    const int32_t item[4] = {e->x, e->y, e->x + e->w, e->y + e->h};
    g->raster.draw(&lent, &red, BASIL_SHAPE_FILL, item, 4, B(""));
    e->answer = 1;
    return 0;
  };
  // grab paints the list, which raises the DRAW_ITEM events the handler answers.
  const Grabbed shot = GrabOf(gui, list);
  ASSERT_GT(shot.w, 60);
  ASSERT_GT(shot.h, 50);
  // Rows are 20 high, so y 30 is in item 1 and y 10 in item 0; brush 0x0000FF reads back as pixel
  // 0xFF0000.
  EXPECT_EQ(shot.At(40, 30), 0xFF0000u);  // the second item, drawn by the canvas
  EXPECT_NE(shot.At(40, 10), 0xFF0000u);  // the first, drawn by the layer
}

// The PAINT handler changes pixel 0 and the picture shown afterwards has that change, so the
// attached memory is read after the event, not before.
TEST_F(QtControls, PaintBoxesPaintTheirPictureAfterEachPaintEvent) {
  const BasilHandle form = ShownForm();
  const BasilHandle box = Child(form, BASIL_KIND_PAINT_BOX, 10, 10, 30, 20);
  // The engine's pixels carry 0xFF in the top byte; the layer must accept that, and At masks it
  // off.
  std::vector<uint32_t> picture(30 * 20, 0xFF0000FF);  // blue, opaque as the engine writes it
  const BasilSurface s{picture.data(), 30, 20, 30, 0, 0};
  gui->raster.attach(box, &s);
  g_answer = [&](BasilHandle h, int kind, BasilEvent*) {
    // 0xFF00FF00 reads back as 0x00FF00 at (0,0), while (29,19) keeps 0x0000FF.
    if (h == box && kind == BASIL_EV_PAINT) picture[0] = 0xFF00FF00;  // the handler draws
    return 0;
  };
  gui->controls.invoke(box, BASIL_ACT_REPAINT, nullptr, 0, B(""));
  EXPECT_EQ(Kinds(box), (std::vector<int>{BASIL_EV_PAINT}));
  const Grabbed shot = GrabOf(gui, box);
  ASSERT_EQ(shot.w, 30);
  EXPECT_EQ(shot.At(0, 0), 0x00FF00u);
  EXPECT_EQ(shot.At(29, 19), 0x0000FFu);
  // Forgotten before picture is freed at the end of the test.
  gui->raster.forget(picture.data());
}

// A KEY_DOWN answered 1 is consumed: no KEY_PRESS follows for Escape, and a default button with
// the focus does not click on Enter.
TEST_F(QtControls, AKeyTheEngineUsesGoesNoFurther) {
  const BasilHandle form = ShownForm();
  const BasilHandle edit = Child(form, BASIL_KIND_EDIT, 10, 10, 120, 21);
  const BasilHandle button = Child(form, BASIL_KIND_BUTTON, 10, 40, 75, 25);
  gui->controls.set_number(button, BASIL_PROP_DEFAULT, 1);
  g_answer = [](BasilHandle, int kind, BasilEvent* e) {
    // Only unmodified Enter and Escape are claimed; Enter with Shift is not, yet the button must
    // not click on it either.
    if (kind == BASIL_EV_KEY_DOWN && (e->key == 0x0D || e->key == 0x1B) && e->shift == 0) e->answer = 1;
    return 0;
  };
  Input(edit, BASIL_IN_KEY, 0, 0, 0, 0, 0x1B);
  EXPECT_EQ(Kinds(edit), (std::vector<int>{BASIL_EV_KEY_DOWN, BASIL_EV_KEY_UP}));  // no key-press
  g_events.clear();
  // A default button with the focus leaves Enter to the engine: it does
  // not click itself, with a modifier held either.
  Input(button, BASIL_IN_KEY, 0, 0, 0, 0, 0x0D);
  Input(button, BASIL_IN_KEY, 0, 0, 0, BASIL_SHIFT, 0x0D);
  EXPECT_EQ(First(BASIL_EV_CLICK), nullptr);
}

// Style 1 shows the list under the edit; with 13-pixel items and y 42 on the second row, the list
// must begin 17 to 29 pixels from the top.
TEST_F(QtControls, SimpleComboBoxesShowTheirListBelowTheEdit) {
  const BasilHandle form = ShownForm();
  const BasilHandle combo = Child(form, BASIL_KIND_COMBO_BOX, 10, 10, 120, 100);
  gui->controls.set_number(combo, BASIL_PROP_ITEM_HEIGHT, 13);
  gui->controls.set_number(combo, BASIL_PROP_STYLE, 1);
  for (const char* s : {"a", "b", "c"}) gui->controls.item_insert(combo, -1, -1, B(s));
  Pump();
  g_events.clear();
  Input(combo, BASIL_IN_CLICK, 20, 42);  // the list's second row
  EXPECT_NE(First(BASIL_EV_CHANGE), nullptr);
  EXPECT_EQ(gui->controls.get_number(combo, BASIL_PROP_ITEM_INDEX), 1);
  EXPECT_EQ(Str(gui->controls.get_text(combo, BASIL_PROP_TEXT)), "b");
  g_events.clear();
  gui->controls.set_number(combo, BASIL_PROP_ITEM_INDEX, 2);  // the engine's choice is no change
  EXPECT_EQ(First(BASIL_EV_CHANGE), nullptr);
  EXPECT_EQ(Str(gui->controls.get_text(combo, BASIL_PROP_TEXT)), "c");
}

TEST_F(QtControls, TreeImagesTakeOnlyTheBytesGiven) {
  const BasilHandle form = ShownForm();
  const BasilHandle tree = Child(form, BASIL_KIND_TREE_VIEW, 10, 10, 150, 150);
  gui->controls.item_insert(tree, -1, -1, B("a"));
  gui->controls.item_set_number(tree, 0, BASIL_PROP_ITEM_IMAGE, 1);
  gui->controls.item_set_number(tree, 0, BASIL_PROP_ITEM_STATE_IMAGE, 5);
  // Bytes for exactly two 16 x 16 pictures of 4 bytes each: 2048.
  const std::string pixels(2 * 16 * 16 * 4, '\xff');
  // Fewer bytes than the count says, bad sizes and a bad list: only whole
  // pictures are taken, and painting indexes past them shows nothing.
  for (std::vector<int32_t> args : {std::vector<int32_t>{0, 16, 16, 9}, {1, -4, 16, 1}, {7, 16, 16, 1}, {0, 16, 16}}) {
    // {0,16,16,9} asks for 9 pictures from bytes for 2, {1,-4,16,1} has a negative width, 7 is
    // outside the lists used, and the last has one argument too few; each is then painted.
    gui->controls.invoke(tree, BASIL_ACT_SET_IMAGES, args.data(), static_cast<int32_t>(args.size()), B(pixels));
    gui->controls.invoke(tree, BASIL_ACT_REPAINT, nullptr, 0, B(""));
  }
  // The node's own image index stays 1 whatever image list was accepted.
  EXPECT_EQ(gui->controls.item_number(tree, 0, BASIL_PROP_ITEM_IMAGE), 1);
}

// With buttons hidden, a click at (11,9) beside node a does nothing; once they are shown, the same
// click expands it.
TEST_F(QtControls, ANodeWithoutAButtonHasNothingToClickBesideIt) {
  const BasilHandle form = ShownForm();
  const BasilHandle tree = Child(form, BASIL_KIND_TREE_VIEW, 10, 10, 150, 150);
  gui->controls.item_insert(tree, -1, -1, B("a"));
  gui->controls.item_insert(tree, -1, 0, B("a1"));
  gui->controls.set_number(tree, BASIL_PROP_SHOW_BUTTONS, 0);
  Input(tree, BASIL_IN_CLICK, 11, 9);  // where the button would be
  EXPECT_EQ(First(BASIL_EV_EXPAND), nullptr);
  gui->controls.set_number(tree, BASIL_PROP_SHOW_BUTTONS, 1);
  Input(tree, BASIL_IN_CLICK, 11, 9);
  EXPECT_NE(First(BASIL_EV_EXPAND), nullptr);
}

// ---- String grids ----

// A grid of 1,000 x 100 cells asks the engine only for the cells it paints: scrolling costs the cells shown, whatever
// the grid's size.
TEST_F(QtControls, AGridAsksOnlyForTheCellsItShows) {
  // 1000 rows by 100 columns, yet each repaint must ask for fewer than 7 x 13 x 4 = 364 cell
  // texts, and after scrolling to row 900 the asked rows reach 899 or beyond.
  const BasilHandle form = ShownForm(100, 100, 400, 300);
  const BasilHandle grid = Child(form, BASIL_KIND_STRING_GRID, 0, 0, 400, 300);
  gui->controls.set_number(grid, BASIL_PROP_DEFAULT_COL_WIDTH, 64);
  gui->controls.set_number(grid, BASIL_PROP_DEFAULT_ROW_HEIGHT, 24);
  gui->controls.set_number(grid, BASIL_PROP_COL_COUNT, 100);
  gui->controls.set_number(grid, BASIL_PROP_ROW_COUNT, 1000);
  gui->controls.set_number(grid, BASIL_PROP_FIXED_ROWS, 1);
  g_answer = [](BasilHandle, int kind, BasilEvent* e) {
    // Static so the bytes e->text points at stay valid after the lambda returns, until the next
    // cell overwrites them.
    static std::string text;
    if (kind == BASIL_EV_CELL_TEXT) {
      // Reads row then column (y first), unlike QtGrids, which answers column then row.
      text = std::to_string(e->y) + "," + std::to_string(e->x);
      e->text = B(text);
    }
    return 0;
  };
  Pump();
  g_events.clear();
  gui->controls.invoke(grid, BASIL_ACT_REPAINT, nullptr, 0, B(""));
  auto asked = [] {
    int n = 0;
    for (const Recorded& r : g_events) n += r.kind == BASIL_EV_CELL_TEXT;
    return n;
  };
  // 400 x 300 shows about 7 x 13 cells; Qt asks for a cell's text a few
  // times a paint.
  EXPECT_GT(asked(), 0);
  // 400 / 64 rounds up to 7 columns and 300 / 24 to 13 rows; the factor 4 allows repeated asks per
  // cell.
  EXPECT_LT(asked(), 7 * 13 * 4);
  gui->controls.set_number(grid, BASIL_PROP_TOP_ROW, 900);
  EXPECT_EQ(gui->controls.get_number(grid, BASIL_PROP_TOP_ROW), 900);
  g_events.clear();
  gui->controls.invoke(grid, BASIL_ACT_REPAINT, nullptr, 0, B(""));
  EXPECT_LT(asked(), 7 * 13 * 4);
  bool far = false;
  // Any asked row at 899 or beyond shows that the paint followed the scroll rather than the top of
  // the grid.
  for (const Recorded& r : g_events) far |= r.kind == BASIL_EV_CELL_TEXT && r.event.y >= 899;
  EXPECT_TRUE(far);
}

// The user's move to a cell is the engine's to allow; a refused one goes
// back, and fixed cells are never current.
TEST_F(QtControls, GridMovesAreAskedAndFixedCellsNeverCurrent) {
  // The click points assume cells of 65 x 25 pixels, lines included: 65 * 2 + 30, 25 * 2 + 10 is
  // inside cell (2,2).
  const BasilHandle form = ShownForm(100, 100, 400, 300);
  const BasilHandle grid = Child(form, BASIL_KIND_STRING_GRID, 0, 0, 400, 300);
  gui->controls.set_number(grid, BASIL_PROP_COL_COUNT, 5);
  gui->controls.set_number(grid, BASIL_PROP_ROW_COUNT, 5);
  gui->controls.set_number(grid, BASIL_PROP_FIXED_COLS, 1);
  gui->controls.set_number(grid, BASIL_PROP_FIXED_ROWS, 1);
  gui->controls.set_number(grid, BASIL_PROP_CURRENT_COL, 1);
  gui->controls.set_number(grid, BASIL_PROP_CURRENT_ROW, 1);
  bool allow = false;
  // allow is captured by reference, so the test can change the answer between clicks.
  g_answer = [&allow](BasilHandle, int kind, BasilEvent* e) {
    if (kind == BASIL_EV_SELECT_CELL) e->answer = allow;
    return 0;
  };
  Pump();
  g_events.clear();
  // The refused cell is still asked for, with column 2 in x and row 2 in y.
  Input(grid, BASIL_IN_CLICK, 65 * 2 + 30, 25 * 2 + 10);  // cell (2, 2): refused
  const Recorded* asked = First(BASIL_EV_SELECT_CELL);
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(asked->event.x, 2);
  EXPECT_EQ(asked->event.y, 2);
  allow = true;
  g_events.clear();
  // (30,85) is in column 0, the fixed column, so no SELECT_CELL is raised even though moves are
  // now allowed.
  Input(grid, BASIL_IN_CLICK, 30, 25 * 3 + 10);  // a fixed cell: not even asked
  EXPECT_EQ(First(BASIL_EV_SELECT_CELL), nullptr);
  // (225,85) lies in cell (3,3), now allowed.
  Input(grid, BASIL_IN_CLICK, 65 * 3 + 30, 25 * 3 + 10);
  ASSERT_NE(First(BASIL_EV_SELECT_CELL), nullptr);
  EXPECT_EQ(First(BASIL_EV_SELECT_CELL)->event.x, 3);
}

// A frameless grid of `cols` x `rows` cells of 64 x 24 pixels (lines of 1 included: 65 x 25) with one fixed row and
// column, the current cell (1, 1), its options `options`; the engine allows every move and every cell reads "c,r".
class QtGrids : public QtControls {
 protected:
  // Frameless with 1-pixel lines, so cell n starts at 65 * n in x and 25 * n in y, the numbers the
  // grid tests click at.
  BasilHandle Grid(int cols, int rows, int options) {
    const BasilHandle form = ShownForm(100, 100, 400, 300);
    const BasilHandle grid = Child(form, BASIL_KIND_STRING_GRID, 0, 0, 400, 300);
    gui->controls.set_number(grid, BASIL_PROP_BORDER_STYLE, 0);
    gui->controls.set_number(grid, BASIL_PROP_GRID_LINE_WIDTH, 1);
    gui->controls.set_number(grid, BASIL_PROP_DEFAULT_COL_WIDTH, 64);
    gui->controls.set_number(grid, BASIL_PROP_DEFAULT_ROW_HEIGHT, 24);
    gui->controls.set_number(grid, BASIL_PROP_COL_COUNT, cols);
    gui->controls.set_number(grid, BASIL_PROP_ROW_COUNT, rows);
    gui->controls.set_number(grid, BASIL_PROP_FIXED_COLS, 1);
    gui->controls.set_number(grid, BASIL_PROP_FIXED_ROWS, 1);
    gui->controls.set_number(grid, BASIL_PROP_GRID_OPTIONS, options);
    g_answer = [](BasilHandle, int kind, BasilEvent* e) {
      // Answers column then row; static for the same lifetime reason as in the grid test above.
      static std::string text;
      if (kind == BASIL_EV_SELECT_CELL) e->answer = 1;
      if (kind == BASIL_EV_CELL_TEXT) {
        text = std::to_string(e->x) + "," + std::to_string(e->y);
        e->text = B(text);
      }
      return 0;
    };
    gui->controls.set_number(grid, BASIL_PROP_CURRENT_COL, 1);
    gui->controls.set_number(grid, BASIL_PROP_CURRENT_ROW, 1);
    Pump();
    g_events.clear();
    return grid;
  }
  // The cells drawn at the next paint, by (column, row): what the layer drew and whether it was selected.
  struct Drawn {
    int col, row, x, y, w, h;
    bool selected;
  };
  // Binding DRAW_CELL has the layer raise it for each cell it paints: column in key, row in shift,
  // the cell's place in x, y, w, h and selection in button.
  std::vector<Drawn> Paint(BasilHandle grid) {
    gui->controls.bind(grid, BASIL_EV_DRAW_CELL, 1);
    g_events.clear();
    gui->controls.invoke(grid, BASIL_ACT_REPAINT, nullptr, 0, B(""));
    std::vector<Drawn> cells;
    for (const Recorded& r : g_events)
      if (r.kind == BASIL_EV_DRAW_CELL)
        cells.push_back({r.event.key, r.event.shift, r.event.x, r.event.y, r.event.w, r.event.h, r.event.button != 0});
    return cells;
  }
  // Searches from the end, so when a paint draws a cell more than once its last drawing wins.
  static const Drawn* Find(const std::vector<Drawn>& cells, int col, int row) {
    for (auto it = cells.rbegin(); it != cells.rend(); ++it)
      if (it->col == col && it->row == row) return &*it;
    return nullptr;
  }
};

// Bits of BASIL_PROP_GRID_OPTIONS as these tests use them; kFixedLines | kLines is the base every
// grid here gets.
enum : int {
  kFixedLines = 3, kLines = 12, kRangeSelect = 1 << 4, kRowSizing = 1 << 6, kColSizing = 1 << 7,
  kRowMoving = 1 << 8, kColMoving = 1 << 9, kEditing = 1 << 10, kTabs = 1 << 11, kAlwaysShowEditor = 1 << 13
};

// Scrolled down and right, the fixed row and column stay where they were: they are drawn at the edges, the first
// scrolling row and column right beside them, and a click on them reaches the cell that shows there.
TEST_F(QtGrids, FixedCellsStayInPlaceWhileTheOthersScroll) {
  // With top row 40 and left column 10, fixed column 0 stays at x 0 and fixed row 0 at y 0, while
  // column 10 is drawn right after at x 65 and row 40 at y 25.
  const BasilHandle grid = Grid(30, 100, kFixedLines | kLines);
  gui->controls.set_number(grid, BASIL_PROP_TOP_ROW, 40);
  gui->controls.set_number(grid, BASIL_PROP_LEFT_COL, 10);
  EXPECT_EQ(gui->controls.get_number(grid, BASIL_PROP_TOP_ROW), 40);
  EXPECT_EQ(gui->controls.get_number(grid, BASIL_PROP_LEFT_COL), 10);
  const std::vector<Drawn> cells = Paint(grid);
  const Drawn* corner = Find(cells, 0, 0);
  ASSERT_NE(corner, nullptr);
  EXPECT_EQ(corner->x, 0);
  EXPECT_EQ(corner->y, 0);
  const Drawn* header = Find(cells, 10, 0);
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->x, 65);
  EXPECT_EQ(header->y, 0);
  const Drawn* side = Find(cells, 0, 40);
  ASSERT_NE(side, nullptr);
  EXPECT_EQ(side->x, 0);
  EXPECT_EQ(side->y, 25);
  const Drawn* first = Find(cells, 10, 40);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, 65);
  EXPECT_EQ(first->y, 25);
  g_events.clear();
  // (95,35) lies in the first scrolling cell, which is now (10,40).
  Input(grid, BASIL_IN_CLICK, 65 + 30, 25 + 10);
  ASSERT_NE(First(BASIL_EV_SELECT_CELL), nullptr);
  EXPECT_EQ(First(BASIL_EV_SELECT_CELL)->event.x, 10);
  EXPECT_EQ(First(BASIL_EV_SELECT_CELL)->event.y, 40);
  g_events.clear();
  Input(grid, BASIL_IN_CLICK, 65 + 30, 10);  // the fixed row above it: never current
  EXPECT_EQ(First(BASIL_EV_SELECT_CELL), nullptr);
  // Moving to a cell keeps it out from under the fixed ones.
  gui->controls.set_number(grid, BASIL_PROP_CURRENT_ROW, 39);
  Pump();
  EXPECT_EQ(gui->controls.get_number(grid, BASIL_PROP_TOP_ROW), 39);
}

// Dragging the line right of a column in the fixed row sizes the column, the line below a row in the fixed column
// sizes the row, when the options allow; the engine is told the new size.
TEST_F(QtGrids, TheUserSizesColumnsAndRowsWhenAllowed) {
  // Dragging from x 130 to 165 widens column 1 by 35, from 64 to 99, and reports button 0 for a
  // column; row 2 dragged up 10 becomes 14 with button 1 for a row.
  const BasilHandle grid = Grid(5, 5, kFixedLines | kLines | kColSizing | kRowSizing);
  Input(grid, BASIL_IN_PRESS, 65 * 2, 10);  // the line right of column 1
  Input(grid, BASIL_IN_MOVE, 65 * 2 + 20, 10);
  Input(grid, BASIL_IN_RELEASE, 65 * 2 + 35, 10);
  const Recorded* sized = First(BASIL_EV_GRID_SIZED);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->event.button, 0);
  EXPECT_EQ(sized->event.key, 1);
  EXPECT_EQ(sized->event.w, 64 + 35);
  g_events.clear();
  // Rows span 25 pixels with their line, so row 2 covers y 50..74 and 74 is its last pixel.
  Input(grid, BASIL_IN_PRESS, 10, 25 * 3 - 1);  // the line below row 2
  Input(grid, BASIL_IN_RELEASE, 10, 25 * 3 - 11);
  sized = First(BASIL_EV_GRID_SIZED);
  ASSERT_NE(sized, nullptr);
  EXPECT_EQ(sized->event.button, 1);
  EXPECT_EQ(sized->event.key, 2);
  EXPECT_EQ(sized->event.w, 24 - 10);
  gui->controls.set_number(grid, BASIL_PROP_GRID_OPTIONS, kFixedLines | kLines);
  g_events.clear();
  Input(grid, BASIL_IN_PRESS, 65 * 2, 10);
  Input(grid, BASIL_IN_RELEASE, 65 * 2 + 35, 10);
  // Without the sizing bits the same drag reports nothing.
  EXPECT_EQ(First(BASIL_EV_GRID_SIZED), nullptr);
}

// A column dragged by its fixed cell to another column's place is moved there (a row likewise), when allowed.
TEST_F(QtGrids, TheUserMovesColumnsAndRowsWhenAllowed) {
  // Column 1 dragged by its fixed cell to x 225, inside column 3, reports GRID_MOVED with button
  // 0, from 1 in x to 3 in y.
  const BasilHandle grid = Grid(5, 5, kFixedLines | kLines | kColMoving | kRowMoving);
  Input(grid, BASIL_IN_PRESS, 65 + 30, 10);
  Input(grid, BASIL_IN_MOVE, 65 * 2 + 30, 10);
  Input(grid, BASIL_IN_RELEASE, 65 * 3 + 30, 10);
  const Recorded* moved = First(BASIL_EV_GRID_MOVED);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->event.button, 0);
  EXPECT_EQ(moved->event.x, 1);
  EXPECT_EQ(moved->event.y, 3);
  g_events.clear();
  // Row 4 dropped on the fixed row lands on row 1, the first movable one: button 1, from 4 to 1.
  Input(grid, BASIL_IN_PRESS, 30, 25 * 4 + 10);
  Input(grid, BASIL_IN_RELEASE, 30, 10);  // onto the fixed row: the first scrolling one
  moved = First(BASIL_EV_GRID_MOVED);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->event.button, 1);
  EXPECT_EQ(moved->event.x, 4);
  EXPECT_EQ(moved->event.y, 1);
  gui->controls.set_number(grid, BASIL_PROP_GRID_OPTIONS, kFixedLines | kLines);
  g_events.clear();
  Input(grid, BASIL_IN_PRESS, 65 + 30, 10);
  Input(grid, BASIL_IN_RELEASE, 65 * 3 + 30, 10);
  EXPECT_EQ(First(BASIL_EV_GRID_MOVED), nullptr);
}

// With range selection a Shift+click selects the cells between the current one and the one clicked; the cell-drawn
// event reports them selected. Without it only the current cell is.
TEST_F(QtGrids, RangeSelectionSelectsARectangle) {
  // Click (1,1), then Shift+click (3,2): with range selection the columns 1..3 of rows 1..2 are
  // selected, so (2,1) and (1,2) are too; without it only the current cell (3,2) is.
  for (const bool range : {true, false}) {
    SCOPED_TRACE(range);
    // A new form and grid in each pass, so the second pass starts fresh.
    const BasilHandle grid = Grid(6, 6, kFixedLines | kLines | (range ? kRangeSelect : 0));
    Input(grid, BASIL_IN_CLICK, 65 + 30, 25 + 10);
    Input(grid, BASIL_IN_CLICK, 65 * 3 + 30, 25 * 2 + 10, 0, BASIL_SHIFT);
    const std::vector<Drawn> cells = Paint(grid);
    ASSERT_NE(Find(cells, 2, 1), nullptr);
    EXPECT_EQ(Find(cells, 2, 1)->selected, range);
    EXPECT_EQ(Find(cells, 1, 2)->selected, range);
    EXPECT_TRUE(Find(cells, 3, 2)->selected);  // the current cell
    EXPECT_FALSE(Find(cells, 4, 2)->selected);
    EXPECT_FALSE(Find(cells, 2, 3)->selected);
  }
}

// With goTabs, Tab moves to the next column that is a tab stop, from the last column to the next row; Shift+Tab
// back. Without it Tab leaves the grid.
TEST_F(QtGrids, TabMovesBetweenColumnsWithTheOption) {
  const BasilHandle grid = Grid(5, 5, kFixedLines | kLines | kTabs);
  // Column 2 stops being a tab stop; on a grid, item_set_number addresses a column by index.
  gui->controls.item_set_number(grid, 2, BASIL_PROP_TAB_STOP, 0);
  auto tab = [&](int shift) {
    g_events.clear();
    Input(grid, BASIL_IN_KEY, 0, 0, 0, shift, 0x09);
    const Recorded* asked = First(BASIL_EV_SELECT_CELL);
    return asked ? std::pair(asked->event.x, asked->event.y) : std::pair(-1, -1);
  };
  // From (1,1), Tab skips column 2 to 3, then 4, then wraps to column 1 of row 2 since column 0 is
  // fixed; Shift+Tab goes back to (4,1).
  EXPECT_EQ(tab(0), std::pair(3, 1));  // column 2 is no tab stop
  EXPECT_EQ(tab(0), std::pair(4, 1));
  EXPECT_EQ(tab(0), std::pair(1, 2));
  EXPECT_EQ(tab(BASIL_SHIFT), std::pair(4, 1));
  gui->controls.set_number(grid, BASIL_PROP_GRID_OPTIONS, kFixedLines | kLines);
  // Without the tab option Tab leaves the grid, so no cell is asked for.
  EXPECT_EQ(tab(0), std::pair(-1, -1));
}

// With editing and the editor always shown, the current cell's editor is open, and opens again on the next cell.
TEST_F(QtGrids, TheEditorIsAlwaysShownWithTheOption) {
  // EDITOR_MODE reads 1 while the editor is open: closed with editing alone, opened by adding
  // always-show and reopened on the next cell, and left closed when editing is off.
  const BasilHandle grid = Grid(5, 5, kFixedLines | kLines | kEditing);
  EXPECT_EQ(gui->controls.get_number(grid, BASIL_PROP_EDITOR_MODE), 0);
  gui->controls.set_number(grid, BASIL_PROP_GRID_OPTIONS, kFixedLines | kLines | kEditing | kAlwaysShowEditor);
  Pump();
  EXPECT_EQ(gui->controls.get_number(grid, BASIL_PROP_EDITOR_MODE), 1);
  Input(grid, BASIL_IN_CLICK, 65 * 2 + 30, 25 * 2 + 10);
  Pump();
  EXPECT_EQ(gui->controls.get_number(grid, BASIL_PROP_EDITOR_MODE), 1);
  gui->controls.set_number(grid, BASIL_PROP_GRID_OPTIONS, kFixedLines | kLines | kAlwaysShowEditor);  // no editing
  // Closed by hand first, so the 0 read after the click shows that always-show alone did not
  // reopen it.
  gui->controls.set_number(grid, BASIL_PROP_EDITOR_MODE, 0);
  Input(grid, BASIL_IN_CLICK, 65 * 3 + 30, 25 * 2 + 10);
  Pump();
  EXPECT_EQ(gui->controls.get_number(grid, BASIL_PROP_EDITOR_MODE), 0);
}
