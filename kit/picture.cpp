// Pictures from files: PNG through SDL_image into the kit's ARGB pictures. A path loads
// once; loading it again returns the same handle, so scene entries may reload freely.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "kit/kit.h"
#include "kit/raster.h"

namespace kit {
namespace {

std::unordered_map<std::string, int>& LoadedPaths() {
  static std::unordered_map<std::string, int> loaded;
  return loaded;
}

// The width and height that a PNG file's header claims; false for a file that is no PNG.
bool PngSize(const std::string& file, std::uint32_t& width, std::uint32_t& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  unsigned char header[24];
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (in == nullptr) return false;
  const bool read = std::fread(header, 1, sizeof header, in) == sizeof header;
  std::fclose(in);
  // The signature, then the first chunk, which must be IHDR: its length, its name, its data.
  if (!read || std::memcmp(header, kSignature, 8) != 0 || std::memcmp(header + 12, "IHDR", 4) != 0)
    return false;
  auto big = [&](int at) {
    return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
           std::uint32_t{header[at + 2]} << 8 | header[at + 3];
  };
  width = big(16);
  height = big(20);
  return true;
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
  (void)initialised;  // IMG_Load still reads PNG without it when SDL_image has it built in
  const auto bound = static_cast<std::uint32_t>(maxSide);
  std::uint32_t width = 0, height = 0;
  if (PngSize(path, width, height) && (width > bound || height > bound)) return nullptr;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  // Other formats are known only once decoded.
  if (loaded != nullptr && (loaded->w > maxSide || loaded->h > maxSide)) {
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
