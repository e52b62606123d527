#pragma once
// The shortest text of a float that reads back as the same float, exactly as std::to_chars
// writes it. Libraries without float to_chars (libc++ 13) get the same characters from printf.
#include <charconv>
#include <string>

namespace compat {

// std::to_chars(first, last, f) where the library has it, shortestFloat otherwise.
std::to_chars_result toChars(char* first, char* last, float f);

// std::to_chars(first, last, d, format, precision) for fixed and general; without the library's,
// printf's "%.*f" and "%.*g", which round the same way.
std::to_chars_result toChars(char* first, char* last, double d, std::chars_format format,
                             int precision);

namespace detail {
// The fallbacks, built everywhere so that they can be held against the library's to_chars.
std::to_chars_result shortestFloat(char* first, char* last, float f);
std::to_chars_result printed(char* first, char* last, double d, std::chars_format format,
                             int precision);
}  // namespace detail

}  // namespace compat
