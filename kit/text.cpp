// Text: the default font (face, size, type), string drawing and measuring, formatted
// strings, and the on-screen debug log drawn over every presented frame.
#include <algorithm>
#include <cstdarg>
#include <deque>
#include <string>
#include <vector>

#include "kit/fonts.h"
#include "kit/format.h"
#include "kit/kit.h"
#include "kit/raster.h"

namespace kit {
namespace {

// The face and size in force until the game sets others.
constexpr char kDefaultFace[] = "ＭＳ ゴシック";
constexpr int kDefaultSize = 16;

struct TextState {
  std::string face = kDefaultFace;
  int size = kDefaultSize;
  int type = DX_FONTTYPE_ANTIALIASING_8X8;
  Font* font = nullptr;  // the opened font of face and size; reset when either changes
  bool resolved = false;
};

TextState& State() {
  static TextState state;
  return state;
}

Font* CurrentFont() {
  auto& state = State();
  if (!state.resolved) {
    state.font = OpenFont(state.face, state.size);
    state.resolved = true;
  }
  return state.font;
}

size_t Length(const char16_t* text, int length) {
  size_t n = 0;
  while (text[n] && (length < 0 || n < static_cast<size_t>(length))) ++n;
  return n;
}

int Draw(Picture& target, Font& font, int x, int y, const char16_t* text, size_t length,
         unsigned int color, int alpha) {
  ForEachCodePoint(text, length, [&](char32_t c) {
    const Glyph& glyph = font.GlyphOf(c);
    if (glyph.width > 0)
      BlendCoverage(target, x + glyph.left, y + glyph.top, glyph.coverage.data(), glyph.width,
                    glyph.height, color & 0xFFFFFFu, alpha);
    x += glyph.advance;
  });
  return x;
}

int Width(Font& font, const char16_t* text, size_t length) {
  int width = 0;
  ForEachCodePoint(text, length, [&](char32_t c) { width += font.GlyphOf(c).advance; });
  return width;
}

// ---- the debug log ------------------------------------------------------------
// A stream like a console: each printfDx appends, a line feed starts a new line, and a line
// wraps at the screen's edge. Only the newest lines that fit on the screen are kept, since
// older ones could never be shown again; the log itself is never cleared.
constexpr char kLogFace[] = "IPAGothic";
constexpr int kLogSize = 14;  // at 16 and 18 px the hinted face loses its underscore
constexpr int kLogMargin = 2;
constexpr int kLogBackdropAlpha = 176;  // black under white text reads on any background

struct DebugLog {
  std::deque<std::u16string> lines;  // the last one is open for more text
  int openWidth = 0;                 // the pixel width of the open line
};

DebugLog& Log() {
  static DebugLog log;
  return log;
}

Font* LogFont() {
  return OpenFont(kLogFace, kLogSize);
}

// Lines are a little taller than the font, so that underscores drawn just below the
// font's box still lie on the backdrop.
int LogLinePitch(const Font& font) {
  return font.LineHeight() + 2;
}

int MaxLogLines(const Font& font) {
  return std::max(1, (kScreenHeight - 2 * kLogMargin) / LogLinePitch(font));
}

void AppendToLog(const std::u16string& text) {
  Font* font = LogFont();
  if (!font) return;
  auto& log = Log();
  if (log.lines.empty()) log.lines.emplace_back();
  const int maxWidth = kScreenWidth - 4 * kLogMargin;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (unit == u'\n') {
      log.lines.emplace_back();
      log.openWidth = 0;
      continue;
    }
    // A surrogate pair stays together on one line.
    const size_t units = CodePointAt(text.data(), i, text.size()).units;
    const int advance = Width(*font, text.data() + i, units);
    if (log.openWidth + advance > maxWidth && !log.lines.back().empty()) {
      log.lines.emplace_back();
      log.openWidth = 0;
    }
    log.lines.back().append(text, i, units);
    log.openWidth += advance;
    i += units - 1;
  }
  while (log.lines.size() > static_cast<size_t>(MaxLogLines(*font))) log.lines.pop_front();
}

void DrawLog(Picture& target) {
  Font* font = LogFont();
  const auto& log = Log();
  if (!font || log.lines.empty()) return;
  const int pitch = LogLinePitch(*font);
  int y = kLogMargin;
  for (const auto& line : log.lines) {
    if (!line.empty()) {
      const int width = Width(*font, line.data(), line.size());
      FillRect(target, 0, y, width + 2 * kLogMargin, y + pitch, 0x000000u, kLogBackdropAlpha);
      Draw(target, *font, kLogMargin, y, line.data(), line.size(), 0xFFFFFFu, 255);
    }
    y += pitch;
  }
}

}  // namespace

void ComposePresented(std::vector<std::uint32_t>& out) {
  const Picture& front = FrontScreen();
  out.assign(front.pixels.begin(), front.pixels.end());
  if (Log().lines.empty()) return;
  Picture presented;
  presented.width = front.width;
  presented.height = front.height;
  presented.hasAlpha = false;
  presented.pixels.swap(out);
  DrawLog(presented);
  presented.pixels.swap(out);
}

void ShutdownText() {
  State().font = nullptr;
  State().resolved = false;
  CloseFonts();
}

}  // namespace kit

int SetFontCoverage(const char16_t* characters) {
  std::vector<char32_t> required;
  if (characters != nullptr)
    kit::ForEachCodePoint(characters, kit::Length(characters, -1),
                          [&](char32_t c) { required.push_back(c); });
  kit::RequireCharacters(required);
  kit::State().resolved = false;
  return 0;
}

int ChangeFont(const char16_t* face, int /*charSet: the face's own character set is used*/) {
  if (!face) return -1;
  auto& state = kit::State();
  std::string name = kit::Utf8(face);
  if (name != state.face) {
    state.face = std::move(name);
    state.resolved = false;
  }
  return kit::CurrentFont() ? 0 : -1;
}

int SetFontSize(int size) {
  auto& state = kit::State();
  if (size <= 0) size = kit::kDefaultSize;
  if (size != state.size) {
    state.size = size;
    state.resolved = false;
  }
  return 0;
}

// Every font type draws anti-aliased (SDL_ttf blended); edges are not drawn.
int ChangeFontType(int type) {
  kit::State().type = type;
  return 0;
}

int DrawString(int x, int y, const char16_t* text, unsigned int color,
               unsigned int /*edgeColor: no edged font types here*/) {
  if (!text) return -1;
  kit::Font* font = kit::CurrentFont();
  if (!font) return -1;
  kit::Draw(kit::DrawTarget(), *font, x, y, text, kit::Length(text, -1), color, kit::BlendAlpha());
  return 0;
}

int DrawFormatString(int x, int y, unsigned int color, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::u16string text = kit::FormatText(format, args);
  va_end(args);
  kit::Font* font = kit::CurrentFont();
  if (!font) return -1;
  kit::Draw(kit::DrawTarget(), *font, x, y, text.data(), text.size(), color, kit::BlendAlpha());
  return 0;
}

int GetDrawStringWidth(const char16_t* text, int length, int /*vertical: horizontal only*/) {
  if (!text) return -1;
  kit::Font* font = kit::CurrentFont();
  if (!font) return -1;
  return kit::Width(*font, text, kit::Length(text, length));
}

int printfDx(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const std::u16string text = kit::FormatText(format, args);
  va_end(args);
  kit::AppendToLog(text);
  // One event line per call: line feeds in the text are written as \n.
  std::string line = kit::Utf8(text.c_str(), static_cast<int>(text.size()));
  for (size_t at = 0; (at = line.find('\n', at)) != std::string::npos; at += 2)
    line.replace(at, 1, "\\n");
  kit::Event("debug " + line);
  return static_cast<int>(text.size());
}
