#pragma once

/// Integer <-> text conversions used on every stage-table cell.

#include <string>
#include <string_view>

/// Reads a decimal integer from the start of text into target: leading blanks are skipped,
/// an optional sign and its digits are read, anything after them is ignored. Empty or
/// all-blank text leaves target unchanged; text not starting with a number gives 0.
/// Values beyond the int range saturate at INT_MIN / INT_MAX.
void convertFromString(int& target, std::string_view text);

/// Same as above for a C string; a null pointer counts as empty text.
void convertFromString(int& target, const char* text);

/// The integer in plain decimal, with a leading "-" when negative.
std::string Convert2String(int value);
