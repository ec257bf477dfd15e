// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-16 to UTF-8, for the texts the core hands to the C library, to files
// and to exception messages. Decoding bytes to UTF-16 is TextDecoding.h.

#include <string>
#include <string_view>

namespace tallivo {

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD. Never throws but bad_alloc.
std::string ToUtf8(std::u16string_view Text);

}  // namespace tallivo
