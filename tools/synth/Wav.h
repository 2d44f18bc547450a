// 16-bit PCM WAV output.
#pragma once

#include <string>

#include "Track.h"

namespace synth {

// Writes `track` as 16-bit PCM with 1 (left and right averaged) or 2 channels.
// Samples are clamped to [-1, 1]. False when the file cannot be written.
bool WriteWav(const std::string& path, const Track& track, int channels);

}  // namespace synth
