// Val, the lenient number reading. Entry forms, stored codes and the fields of
// the files read numbers this way, so there is one rule for the program and its components.
#pragma once

#include <string_view>

namespace comum {

// The number formed by the leading characters of a text: blanks (space, tab, line feed,
// carriage return) are skipped wherever they stand; then an optional sign, digits and at most
// one "." as the decimal point, up to the first other character. 0 when no digit is read.
// Never an error: "12a" is 12, "1.2.3" is 1.2, " 1 2" is 12, "-.5" is -0.5, "e5" is 0. A
// number too large for a double is infinite, of its sign.
double Val(std::string_view texto);
double Val(std::u16string_view texto);

} // namespace comum
