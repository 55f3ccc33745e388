#pragma once
// Ogg Vorbis in and out: sound files are decoded to 16-bit PCM once, on load; the
// asset generator encodes its recordings with the same code.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace vr {

// Decodes a whole Ogg Vorbis file held in memory. nullptr (and one warning naming
// `what`) when the data is not a playable Vorbis stream.
AudioStreamPtr decode_ogg(const std::string& bytes, const std::string& what = "sound");
// Reads and decodes a file; nullptr with a warning when it is missing or broken.
AudioStreamPtr load_ogg(const std::string& path);

// Encodes mono 16-bit samples as Ogg Vorbis at `quality` (-0.1 ... 1.0). The same input
// and serial number give the same bytes. Empty on failure.
std::string encode_ogg_vorbis(const std::vector<int16_t>& mono, int mix_rate, float quality = 0.5f,
                              int serial = 1);

}  // namespace vr
