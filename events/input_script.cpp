/*
 * Replays a script of user actions, read once from the file BASIL_INPUT_SCRIPT names, one line per
 * step through the window layer's simulate, so handlers get the events that real input would give.
 * RunScriptStep either spends an idle turn or performs the next line. Perform reads a verb and,
 * for most verbs, a class name and object index, modifiers, button words and positional arguments,
 * and fills one BasilInput. A line it cannot read fails, quoting the line.
 */
#include "events/input_script.h"

#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/error.h"
#include "events/dispatch.h"
#include "objects/classes.h"
#include "objects/layer.h"
#include "objects/object.h"
#include "objects/registry.h"
#include "platform/gui.h"

namespace basil {
namespace {

struct Script {
  std::vector<std::string> lines;
  size_t next = 0;
  int idle = 0;
  bool loaded = false;
};

Script& S() {
  static Script s;
  if (!s.loaded) {
    // The script is marked loaded before it is read, so one that cannot be opened fails once and
    // later calls see an empty script.
    s.loaded = true;
    if (const char* path = std::getenv("BASIL_INPUT_SCRIPT"); path && *path) {
      std::ifstream in(path);
      if (!in) Fail("Cannot read the input script %s", path);
      for (std::string line; std::getline(in, line);) {
        // A "#" starts a comment anywhere in a line; lines left blank are dropped, so each stored
        // line is an action.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") != std::string::npos) s.lines.push_back(line);
      }
    }
  }
  return s;
}

struct KeyName {
  const char* name;
  int32_t vk;
  char text;
};

constexpr KeyName kKeys[] = {
    {"enter", 0x0D, '\r'}, {"escape", 0x1B, 27}, {"tab", 0x09, '\t'}, {"space", 0x20, ' '},
    {"back", 0x08, 8},     {"left", 0x25, 0},    {"up", 0x26, 0},     {"right", 0x27, 0},
    {"down", 0x28, 0},     {"home", 0x24, 0},    {"end", 0x23, 0},    {"insert", 0x2D, 0},
    {"delete", 0x2E, 0},   {"pageup", 0x21, 0},  {"pagedown", 0x22, 0}, {"shift", 0x10, 0},
    {"ctrl", 0x11, 0},     {"alt", 0x12, 0},
};

// A key's virtual-key code and the character it types.
bool ParseKey(const std::string& word, int32_t shift, int32_t& vk, std::string& text) {
  // A single letter or digit uses its upper-case form as the key code, the text follows Shift for
  // letters, and Ctrl types nothing. For example, "a" with Shift gives code 'A' and text "A".
  if (word.size() == 1 && std::isalnum(static_cast<unsigned char>(word[0]))) {
    const char c = word[0];
    vk = std::toupper(static_cast<unsigned char>(c));
    const bool upper = shift & BASIL_SHIFT;
    text = std::string(1, static_cast<char>(std::isalpha(static_cast<unsigned char>(c))
                                                ? (upper ? std::toupper(c) : std::tolower(c))
                                                : c));
    if (shift & BASIL_CTRL) text.clear();
    return true;
  }
  if (word.size() >= 2 && (word[0] == 'f' || word[0] == 'F') && std::isdigit(static_cast<unsigned char>(word[1]))) {
    // atoi reads the digits, so "f5" gives 0x6F + 5 = 0x74.
    vk = 0x6F + std::atoi(word.c_str() + 1);
    text.clear();
    return true;
  }
  for (const KeyName& k : kKeys)
    if (word == k.name) {
      vk = k.vk;
      // Named keys type their character only where the table holds one.
      text = k.text ? std::string(1, k.text) : std::string();
      return true;
    }
  return false;
}

[[noreturn]] void Bad(const std::string& line) { Fail("Input script: cannot read \"%s\"", line.c_str()); }

void Perform(Runtime& rt, const std::string& line) {
  std::istringstream in(line);
  std::string verb, cls;
  int32_t index = 0;
  in >> verb;
  if (verb == "idle") {
    int n = 1;
    in >> n;
    // This step counts as the first idle turn, so "idle 3" leaves 2 more; a count of 1 or less
    // leaves none.
    S().idle = n > 1 ? n - 1 : 0;
    return;
  }
  if (verb == "wait") {  // let time pass, events and timers running
    int ms = 0;
    in >> ms;
    const BasilGui& gui = Layer(rt);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    if (NullGuiOpen()) {
      // Under the null layer the wait moves that layer's clock by ms instead of sleeping.
      NullGuiAdvance(ms);  // the null layer's clock is its own
      RethrowParkedError();
      return;
    }
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
      // The wait asks for the remaining time plus 1 ms, so a remainder under 1 ms still waits
      // rather than passing 0. A parked error is rethrown after each wait.
      gui.loop.wait(static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count()) + 1);
      RethrowParkedError();
    }
    return;
  }
  if (verb == "deactivate" || verb == "activate") {  // the user switches applications
    BasilInput input{};
    input.kind = verb == "deactivate" ? BASIL_IN_DEACTIVATE : BASIL_IN_ACTIVATE;
    Layer(rt).controls.simulate(0, &input);
    return;
  }
  // Every other verb names its target as a class name and an object index.
  if (!(in >> cls >> index)) Bad(line);
  const int code = ClassCodeOf(cls.c_str());
  if (code < 0) Bad(line);
  Object& target = ObjectAt(rt, code, index);
  const BasilGui& gui = Layer(rt);
  BasilInput input{};
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  // Modifiers and mouse buttons may stand anywhere after the target.
  std::vector<std::string> rest;
  for (const std::string& w : words) {
    // Modifier words set shift bits, "right" and "middle" set the button, and the remaining words
    // keep their order as positional arguments.
    if (w == "shift") input.shift |= BASIL_SHIFT;
    else if (w == "ctrl") input.shift |= BASIL_CTRL;
    else if (w == "alt") input.shift |= BASIL_ALT;
    else if (w == "right") input.button = 1;
    else if (w == "middle") input.button = 2;
    else rest.push_back(w);
  }
  auto number = [&](size_t i) {
    // A missing argument fails, and a word with no leading number reads as 0.
    if (i >= rest.size()) Bad(line);
    return static_cast<int32_t>(std::strtol(rest[i].c_str(), nullptr, 10));
  };
  std::string text;
  if (verb == "click" || verb == "dblclick" || verb == "press" || verb == "release" || verb == "move") {
    input.kind = verb == "click"      ? BASIL_IN_CLICK
                 : verb == "dblclick" ? BASIL_IN_DBLCLICK
                 : verb == "press"    ? BASIL_IN_PRESS
                 : verb == "release"  ? BASIL_IN_RELEASE
                                      : BASIL_IN_MOVE;
    input.x = number(0), input.y = number(1);
  } else if (verb == "key") {
    input.kind = BASIL_IN_KEY;
    if (rest.empty() || !ParseKey(rest[0], input.shift, input.key, text)) Bad(line);
    input.text = Bytes(text);
  } else if (verb == "trigger") {
    input.kind = BASIL_IN_TRIGGER;
  } else if (verb == "close") {
    input.kind = BASIL_IN_CLOSE;
  } else if (verb == "resize") {
    input.kind = BASIL_IN_RESIZE;
    // Resize carries the width in button and the height in key.
    input.button = number(0), input.key = number(1);  // width, height
  } else if (verb == "shot") {
    if (rest.empty()) Bad(line);
    // A screenshot goes straight through grab and returns without simulating; a failed save only
    // prints a note to stderr.
    if (gui.controls.grab(target.handle, Bytes(rest[0])) != 0)
      std::fprintf(stderr, "basil: could not save a picture of %s %d to %s\n", cls.c_str(), index, rest[0].c_str());
    return;
  } else {
    Bad(line);
  }
  gui.controls.simulate(target.handle, &input);
}

}  // namespace

bool ScriptPending() {
  const Script& s = S();
  // Idle turns still pending count as work left, even after the last line.
  return s.idle > 0 || s.next < s.lines.size();
}

bool RunScriptStep(Runtime& rt) {
  Script& s = S();
  if (s.idle > 0) {
    // An idle turn performs nothing but still counts as a step done.
    --s.idle;
    return true;
  }
  if (s.next >= s.lines.size()) return false;
  Perform(rt, s.lines[s.next++]);
  return true;
}

}  // namespace basil
