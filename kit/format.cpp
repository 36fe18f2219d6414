// A small printf over UTF-16 text: just the conversions the kit's text calls need.
#include "kit/format.h"

#include <cstdint>
#include <string>

namespace kit {
namespace {

struct Spec {
  bool left = false, zero = false, plus = false, space = false;
  int width = 0;
  int precision = -1;  // -1: none given
  int longs = 0;       // number of 'l' modifiers
};

void Pad(std::u16string& out, const std::u16string& body, const Spec& spec, char16_t fill) {
  const int padding = spec.width - static_cast<int>(body.size());
  if (padding <= 0) {
    out += body;
  } else if (spec.left) {
    out += body;
    out.append(static_cast<size_t>(padding), u' ');
  } else {
    out.append(static_cast<size_t>(padding), fill);
    out += body;
  }
}

void Integer(std::u16string& out, const Spec& spec, bool negative, std::uint64_t magnitude,
             unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string number;
  while (magnitude) {
    number.insert(number.begin(), static_cast<char16_t>(digits[magnitude % base]));
    magnitude /= base;
  }
  // The C rule: precision 0 prints nothing for 0; otherwise the minimum digit count.
  const int minDigits = spec.precision < 0 ? 1 : spec.precision;
  if (static_cast<int>(number.size()) < minDigits)
    number.insert(0, static_cast<size_t>(minDigits) - number.size(), u'0');
  std::u16string sign;
  if (negative) {
    sign = u"-";
  } else if (spec.plus) {
    sign = u"+";
  } else if (spec.space) {
    sign = u" ";
  }
  if (spec.zero && !spec.left && spec.precision < 0) {
    // Zeros go between the sign and the digits.
    const int zeros = spec.width - static_cast<int>(sign.size() + number.size());
    if (zeros > 0) number.insert(0, static_cast<size_t>(zeros), u'0');
  }
  Pad(out, sign + number, spec, u' ');
}

int ReadNumber(const char16_t*& p) {
  int value = 0;
  while (*p >= u'0' && *p <= u'9') {
    if (value < 100000) value = value * 10 + (*p - u'0');
    ++p;
  }
  return value;
}

}  // namespace

std::u16string FormatText(const char16_t* format, va_list args) {
  std::u16string out;
  if (!format) return out;
  va_list ap;
  va_copy(ap, args);
  const char16_t* p = format;
  while (*p) {
    if (*p != u'%') {
      out += *p++;
      continue;
    }
    const char16_t* start = p++;
    if (*p == u'%') {
      out += u'%';
      ++p;
      continue;
    }
    Spec spec;
    for (;; ++p) {
      if (*p == u'-')
        spec.left = true;
      else if (*p == u'0')
        spec.zero = true;
      else if (*p == u'+')
        spec.plus = true;
      else if (*p == u' ')
        spec.space = true;
      else
        break;
    }
    if (*p == u'*') {
      spec.width = va_arg(ap, int);
      if (spec.width < 0) {
        spec.left = true;
        spec.width = spec.width == INT32_MIN ? 0 : -spec.width;
      }
      ++p;
    } else {
      spec.width = ReadNumber(p);
    }
    if (*p == u'.') {
      ++p;
      if (*p == u'*') {
        spec.precision = va_arg(ap, int);
        if (spec.precision < 0) spec.precision = -1;
        ++p;
      } else {
        spec.precision = ReadNumber(p);
      }
    }
    while (*p == u'l') {
      ++spec.longs;
      ++p;
    }
    if (*p == u'h') {
      while (*p == u'h') ++p;  // promoted to int anyway
    }
    const char16_t conversion = *p;
    switch (conversion) {
      case u'd':
      case u'i': {
        long long value = spec.longs >= 2   ? va_arg(ap, long long)
                          : spec.longs == 1 ? va_arg(ap, long)
                                            : va_arg(ap, int);
        const bool negative = value < 0;
        const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        Integer(out, spec, negative, magnitude, 10, false);
        break;
      }
      case u'u':
      case u'x':
      case u'X': {
        unsigned long long value = spec.longs >= 2   ? va_arg(ap, unsigned long long)
                                   : spec.longs == 1 ? va_arg(ap, unsigned long)
                                                     : va_arg(ap, unsigned int);
        Integer(out, spec, false, value, conversion == u'u' ? 10 : 16, conversion == u'X');
        break;
      }
      case u'c': {
        const auto unit = static_cast<char16_t>(va_arg(ap, int));
        Pad(out, std::u16string(1, unit), spec, u' ');
        break;
      }
      case u's': {
        const char16_t* text = va_arg(ap, const char16_t*);
        std::u16string body = text ? std::u16string(text) : std::u16string(u"(null)");
        if (spec.precision >= 0 && body.size() > static_cast<size_t>(spec.precision))
          body.resize(static_cast<size_t>(spec.precision));
        Pad(out, body, spec, u' ');
        break;
      }
      default:
        out.append(start);
        va_end(ap);
        return out;
    }
    ++p;
  }
  va_end(ap);
  return out;
}

}  // namespace kit
