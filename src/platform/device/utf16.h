#pragma once
// Text between the game (UTF-8) and Java (UTF-16). Java's own "modified UTF-8" differs from real
// UTF-8 for characters outside the Basic Multilingual Plane and for U+0000, so the bridge always
// converts through UTF-16 itself. Broken input never fails: each bad sequence becomes U+FFFD.

#include <string>
#include <string_view>

namespace netcord {

std::u16string Utf8ToUtf16(std::string_view text);
// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The length of the well-formed UTF-8 sequence at `i` (1 to 4), or 0 when the byte there starts
// none: a stray or impossible byte, a cut sequence, an overlong form, a surrogate, past U+10FFFF.
size_t Utf8SequenceAt(std::string_view text, size_t i);
bool IsUtf8(std::string_view text);

}  // namespace netcord
