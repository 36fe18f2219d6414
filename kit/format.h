// The kit's printf for UTF-16 text, used by DrawFormatString and printfDx.
#pragma once

#include <cstdarg>
#include <string>

namespace kit {

// Formats like printf, over UTF-16: %d %i %u %x %X (int; l and ll for long, long long),
// %c and %lc (one UTF-16 unit passed as int), %s and %ls (const char16_t*), %%; flags
// - 0 + and space, a width and a precision (each may be *). A conversion it does not know
// is copied as text, and so is the rest of the format after it, since its argument's type
// is unknown.
std::u16string FormatText(const char16_t* format, va_list args);

}  // namespace kit
