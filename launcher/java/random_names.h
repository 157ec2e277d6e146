// Random 32-bit values for the random parts of file names, from the best
// source that works. The names need to be unlikely to collide, not secret.
#pragma once

#include <cstdint>

namespace mivra::launcher {

// rand_s (RtlGenRandom, the system's generator); if it fails, a mix of
// clock, process id and a counter, so a name can still be made.
std::uint32_t RandomUint32();

// The individual sources, in the order RandomUint32 tries them.
bool RandomUint32FromCrt(std::uint32_t* value);
std::uint32_t RandomUint32FromClockMix();

}  // namespace mivra::launcher
