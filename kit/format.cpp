// A small printf over UTF-16 text: just the conversions the kit's text calls need.
#include "kit/format.h"

#include <cstdint>
#include <string>

namespace kit {
namespace {

struct Conversion {
  bool left = false, zero = false, plus = false, space = false;
  int width = 0;
  int precision = -1;  // -1: none given
  int longs = 0;       // number of 'l' modifiers
};

// Lays the body out in conv.width units: padded on the left with fill, or on the right with spaces
// when '-' was given, and appended whole when it is already as wide. For example, width 5 and body
// "42" give "   42".
void Pad(std::u16string& out, const std::u16string& body, const Conversion& conv, char16_t fill) {
  const int padding = conv.width - static_cast<int>(body.size());
  if (padding <= 0) {
    out += body;
  } else if (conv.left) {
    out += body;
    out.append(static_cast<size_t>(padding), u' ');
  } else {
    out.append(static_cast<size_t>(padding), fill);
    out += body;
  }
}

void Integer(std::u16string& out, const Conversion& conv, bool negative, std::uint64_t magnitude,
             unsigned base, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  // Digits are produced least significant first and each is inserted at the front; a magnitude of
  // 0 yields no digits here, so only minDigits below puts its "0" in.
  std::u16string number;
  while (magnitude) {
    number.insert(number.begin(), static_cast<char16_t>(digits[magnitude % base]));
    magnitude /= base;
  }
  // The C rule: precision 0 prints nothing for 0; otherwise the minimum digit count.
  const int minDigits = conv.precision < 0 ? 1 : conv.precision;
  if (static_cast<int>(number.size()) < minDigits)
    number.insert(0, static_cast<size_t>(minDigits) - number.size(), u'0');
  std::u16string sign;
  if (negative) {
    sign = u"-";
  } else if (conv.plus) {
    sign = u"+";
  } else if (conv.space) {
    sign = u" ";
  }
  // For example, "%05d" with -42 gives sign "-" and digits "42", so 5 - 3 = 2 zeros follow the
  // sign: "-0042".
  if (conv.zero && !conv.left && conv.precision < 0) {
    // Zeros go between the sign and the digits.
    const int zeros = conv.width - static_cast<int>(sign.size() + number.size());
    if (zeros > 0) number.insert(0, static_cast<size_t>(zeros), u'0');
  }
  Pad(out, sign + number, conv, u' ');
}

// Consumes every digit but stops growing once the value reaches 100000, so a long width or
// precision stays below 1000000 and cannot overflow int. For example, "1234567" reads as 123456.
int ReadNumber(const char16_t*& p) {
  int value = 0;
  while (*p >= u'0' && *p <= u'9') {
    if (value < 100000) value = value * 10 + (*p - u'0');
    ++p;
  }
  return value;
}

}  // namespace

// Arguments are read from a copy, so the caller's args is not advanced by this call. Each
// directive is parsed in the order C uses: flags, width, precision, 'l' or 'h' length, then the
// conversion letter.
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
    Conversion conv;
    for (;; ++p) {
      if (*p == u'-')
        conv.left = true;
      else if (*p == u'0')
        conv.zero = true;
      else if (*p == u'+')
        conv.plus = true;
      else if (*p == u' ')
        conv.space = true;
      else
        break;
    }
    // A negative '*' width means left-justify at its magnitude. INT32_MIN becomes 0 because
    // negating it would overflow.
    if (*p == u'*') {
      conv.width = va_arg(ap, int);
      if (conv.width < 0) {
        conv.left = true;
        conv.width = conv.width == INT32_MIN ? 0 : -conv.width;
      }
      ++p;
    } else {
      conv.width = ReadNumber(p);
    }
    if (*p == u'.') {
      ++p;
      if (*p == u'*') {
        conv.precision = va_arg(ap, int);
        // A negative '*' precision counts as none given, as in C.
        if (conv.precision < 0) conv.precision = -1;
        ++p;
      } else {
        conv.precision = ReadNumber(p);
      }
    }
    while (*p == u'l') {
      ++conv.longs;
      ++p;
    }
    if (*p == u'h') {
      while (*p == u'h') ++p;  // promoted to int anyway
    }
    const char16_t conversion = *p;
    switch (conversion) {
      case u'd':
      case u'i': {
        // The count of 'l' chooses the type read from the list. Two or more read long long, one
        // reads long and none reads int.
        long long value = conv.longs >= 2   ? va_arg(ap, long long)
                          : conv.longs == 1 ? va_arg(ap, long)
                                            : va_arg(ap, int);
        const bool negative = value < 0;
        // The negation is done in unsigned arithmetic, so the most negative long long still has
        // its magnitude, 2^63.
        const std::uint64_t magnitude =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        Integer(out, conv, negative, magnitude, 10, false);
        break;
      }
      case u'u':
      case u'x':
      case u'X': {
        unsigned long long value = conv.longs >= 2   ? va_arg(ap, unsigned long long)
                                   : conv.longs == 1 ? va_arg(ap, unsigned long)
                                                     : va_arg(ap, unsigned int);
        Integer(out, conv, false, value, conversion == u'u' ? 10 : 16, conversion == u'X');
        break;
      }
      case u'c': {
        // The char argument arrives promoted to int, and only its low 16 bits are kept as one
        // UTF-16 unit.
        const auto unit = static_cast<char16_t>(va_arg(ap, int));
        Pad(out, std::u16string(1, unit), conv, u' ');
        break;
      }
      case u's': {
        const char16_t* text = va_arg(ap, const char16_t*);
        std::u16string body = text ? std::u16string(text) : std::u16string(u"(null)");
        // Precision counts UTF-16 units, not code points.
        if (conv.precision >= 0 && body.size() > static_cast<size_t>(conv.precision))
          body.resize(static_cast<size_t>(conv.precision));
        Pad(out, body, conv, u' ');
        break;
      }
      // An unknown letter, or the format's end, copies everything from this '%' to the end
      // unchanged and stops, since no argument type is known.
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
