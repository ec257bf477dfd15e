#pragma once
// UTF-16 <-> UTF-8, for the texts the core takes (UTF-16, as the window holds
// them) and the ones it hands to the C library and to exception messages.

#include <optional>
#include <string>
#include <string_view>

namespace tallivo {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD. Never throws but bad_alloc.
std::string ToUtf8(std::u16string_view Text);

// Strict UTF-8 to UTF-16: std::nullopt for anything malformed (a bad or cut
// sequence, an overlong form, a surrogate, a code point above U+10FFFF).
// Never throws but bad_alloc.
std::optional<std::u16string> Utf8ToUtf16(std::string_view Text);

}  // namespace tallivo
