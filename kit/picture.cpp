// Pictures from files: PNG (and BMP) through SDL_image into the kit's ARGB pictures. A path
// loads once; loading it again returns the same handle, so scene entries may reload freely.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "kit/internal.h"
#include "kit/kit.h"
#include "kit/raster.h"

namespace kit {
namespace {

std::unordered_map<std::string, int>& LoadedPaths() {
  static std::unordered_map<std::string, int> loaded;
  return loaded;
}

// What a picture file's header claims. Only PNG and BMP are taken: both tell their size in
// their first bytes, so a file that claims too much is refused before anything is decoded,
// and the game's own pictures are PNG. Other kinds may claim their size further on or not
// at all, or decode for long within it (a JPEG of many scans).
struct PictureHeader {
  enum Kind { kNone, kPng, kBmp } kind = kNone;
  std::int64_t width = 0;
  std::int64_t height = 0;
};

PictureHeader ReadHeader(SDL_RWops* rw) {
  static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char bytes[26] = {};
  const size_t got = SDL_RWread(rw, bytes, 1, sizeof bytes);
  auto big = [&](int at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  auto little = [&](int at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
  };
  PictureHeader header;
  // The signature, then the first chunk, which must be IHDR: its length, its name, its data.
  if (got >= 24 && std::memcmp(bytes, kPngSignature, 8) == 0 &&
      std::memcmp(bytes + 12, "IHDR", 4) == 0) {
    header = {PictureHeader::kPng, big(16), big(20)};
  } else if (got >= 22 && bytes[0] == 'B' && bytes[1] == 'M') {
    // The old OS/2 header holds 16-bit sizes; every later one 32-bit signed ones, the
    // height negative for rows stored top to bottom.
    const std::uint32_t infoSize = little(14, 4);
    if (infoSize == 12) {
      header = {PictureHeader::kBmp, little(18, 2), little(20, 2)};
    } else if (infoSize >= 40 && got >= 26) {
      const auto height = static_cast<std::int32_t>(little(22, 4));
      header = {PictureHeader::kBmp, static_cast<std::int32_t>(little(18, 4)),
                height < 0 ? -static_cast<std::int64_t>(height) : height};
    }
  }
  return header;
}

// Decodes a picture file; false when it cannot be read as a picture or memory runs out.
bool Decode(const std::string& file, Picture& picture) {
  SDL_Surface* loaded = LoadPictureFile(file, kMaxPictureSide);
  if (!loaded) return false;
  // Colour keys and palette alphas become per-pixel alpha in the conversion.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
  picture.width = argb->w;
  picture.height = argb->h;
  try {
    picture.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  } catch (const std::bad_alloc&) {
    SDL_FreeSurface(argb);
    return false;
  }
  bool anyTranslucent = false;
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
    std::uint32_t* out = &picture.pixels[static_cast<size_t>(y) * argb->w];
    std::memcpy(out, row, static_cast<size_t>(argb->w) * sizeof(std::uint32_t));
    for (int x = 0; x < argb->w; ++x) anyTranslucent |= (out[x] >> 24) != 0xFF;
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  // A picture whose every pixel is opaque draws the same with or without transparency;
  // marking it so takes the fast copy path.
  picture.hasAlpha = anyTranslucent;
  return true;
}

}  // namespace

SDL_Surface* LoadPictureFile(const std::string& path, int maxSide) {
  static const bool initialised = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  (void)initialised;  // IMG_LoadPNG_RW still reads PNG without it when SDL_image has it built in
  SDL_RWops* rw = OpenDataFile(path);
  if (rw == nullptr) return nullptr;
  const PictureHeader header = ReadHeader(rw);
  auto fits = [maxSide](std::int64_t width, std::int64_t height) {
    return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide &&
           width * height <= kMaxPicturePixels;
  };
  SDL_Surface* loaded = nullptr;
  // Each kind goes to its own decoder, so that nothing else is tried on the file.
  if (fits(header.width, header.height) && SDL_RWseek(rw, 0, RW_SEEK_SET) == 0)
    loaded = header.kind == PictureHeader::kPng ? IMG_LoadPNG_RW(rw) : SDL_LoadBMP_RW(rw, 0);
  SDL_RWclose(rw);
  // The decoder has the last word on the size.
  if (loaded != nullptr && !fits(loaded->w, loaded->h)) {
    SDL_FreeSurface(loaded);
    return nullptr;
  }
  return loaded;
}

}  // namespace kit

int LoadGraph(const char16_t* path, int /*notUse3D: pictures are plain memory here*/) {
  if (!path) return -1;
  const std::string file = kit::GamePath(path);
  auto& loaded = kit::LoadedPaths();
  int handle = -1;
  if (auto found = loaded.find(file); found != loaded.end()) {
    handle = found->second;
  } else {
    kit::Picture picture;
    if (!file.empty() && kit::Decode(file, picture)) {
      handle = kit::AddPicture(std::move(picture));
      loaded.emplace(file, handle);
    }
  }
  kit::Event("graph-load " + std::to_string(handle) + " " + kit::Utf8(path));
  return handle;
}
