#pragma once

namespace platform {

// Length of the valid UTF-8 sequence that starts at `p` (1 to 4), or 0 when the bytes there
// are not one (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF or cut
// off by the end).
int utf8SequenceLength(const unsigned char* p, const unsigned char* end);

} // namespace platform
