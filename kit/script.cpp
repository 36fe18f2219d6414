// The headless backend's key script: its lines parsed into passes, keys, shots and a close.
#include <map>
#include <sstream>

#include "kit/internal.h"

namespace kit {
namespace {

// "N" or "N-M" with 1 <= N <= M.
bool ParsePasses(const std::string& text, int& from, int& to) {
  // Splitting at the first dash means "-3" leaves an empty left side, which ParseWhole refuses,
  // and "2-3-4" leaves "3-4", which ParseWhole also refuses because it stops short of the end;
  // both fail.
  const size_t dash = text.find('-');
  std::int64_t a = 0, b = 0;
  if (dash == std::string::npos) {
    if (!ParseWhole(text, a)) return false;
    b = a;
  } else if (!ParseWhole(text.substr(0, dash), a) || !ParseWhole(text.substr(dash + 1), b)) {
    return false;
  }
  // A leading '+' is refused here by hand. Capping b at 0x7FFFFFFF keeps both casts inside int,
  // since a <= b.
  if (text[0] == '+' || a < 1 || b < a || b > 0x7FFFFFFF) return false;
  from = static_cast<int>(a);
  to = static_cast<int>(b);
  return true;
}

}  // namespace

// Only one upper-case letter maps through KEY_LETTERS; "a" falls to the map lookup and gives 0,
// which ParseScript reports as an unknown key.
int ScriptKeyCode(const std::string& name) {
  static const std::map<std::string, int> named = {
      {"ESC", KEY_ESC},   {"RETURN", KEY_RETURN}, {"SPACE", KEY_SPACE}, {"UP", KEY_UP},
      {"LEFT", KEY_LEFT}, {"RIGHT", KEY_RIGHT},   {"DOWN", KEY_DOWN},
  };
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return KEY_LETTERS[name[0] - 'A'];
  auto it = named.find(name);
  return it == named.end() ? 0 : it->second;
}

Script ParseScript(const std::string& text, bool framesSet) {
  Script script;
  std::stringstream in(text);
  int number = 0;
  // Every line is counted, blank and comment-only ones included, so that the number in an error
  // matches the line of the text.
  for (std::string line; std::getline(in, line);) {
    ++number;
    // '#' starts a comment anywhere on a line, and a trailing '\r' from CRLF text is dropped
    // before the words are split.
    std::string content = line.substr(0, line.find('#'));
    if (!content.empty() && content.back() == '\r') content.pop_back();
    std::stringstream words(content);
    std::vector<std::string> tokens;
    for (std::string word; words >> word;) tokens.push_back(word);
    if (tokens.empty()) continue;

    auto fail = [&](const std::string& why) {
      // The message quotes the whole original line, comment included, with only its '\r' removed.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      script.error = std::to_string(number) + ": " + why + ": \"" + line + "\"";
    };
    ScriptStep step;
    step.line = number;
    if (!ParsePasses(tokens[0], step.from, step.to)) {
      fail("\"" + tokens[0] + "\" is not a pass N or a range N-M with 1 <= N <= M");
      // The first error stops parsing; steps parsed before it stay in script.steps, but error is
      // no longer empty.
      return script;
    }
    if (tokens.size() == 1) {
      fail("nothing to do in that pass (keys, shot or close)");
      return script;
    }
    const std::string& what = tokens[1];
    if (what == "shot" || what == "close") {
      // "4 shot" is taken; "4-6 shot" and "4 close A" are refused.
      if (tokens.size() != 2 || step.from != step.to) {
        fail("\"" + what + "\" takes one pass and stands alone");
        return script;
      }
      if (what == "shot" && !framesSet) {
        fail("\"shot\" needs KIT_FRAMES");
        return script;
      }
      step.kind = what == "shot" ? ScriptStep::kShot : ScriptStep::kClose;
    } else {
      // Every word after the pass is a key, so "3-5 SPACE A" holds SPACE and A through passes 3, 4
      // and 5; repeated keys are kept as given.
      for (size_t i = 1; i < tokens.size(); ++i) {
        const int code = ScriptKeyCode(tokens[i]);
        if (code == 0) {
          fail("unknown key \"" + tokens[i] + "\" (keys: ESC RETURN SPACE UP DOWN LEFT RIGHT A-Z)");
          return script;
        }
        step.keys.push_back(code);
      }
    }
    script.steps.push_back(std::move(step));
  }
  return script;
}

}  // namespace kit
