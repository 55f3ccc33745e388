#pragma once
// Reads the 16-bit PCM wave files OpenAL Soft's recording backend writes
// (ALSOFT_DRIVERS=wave, with an ALSOFT_CONF naming the file under [wave]).

#include <cstdint>
#include <string>
#include <vector>

namespace vr_test {

struct WaveFile {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Empty (rate 0) when `bytes` is not a PCM wave file.
inline WaveFile parse_wave(const std::string& bytes) {
  WaveFile w;
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0) return w;
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                 static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint8_t>(bytes[at + 3]) << 24);
  };
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string id = bytes.substr(at, 4);
    // A recording cut short (or still being written) claims more than it holds.
    const size_t size = u32(at + 4);
    const size_t body = at + 8;
    if (id == "fmt " && body + 16 <= bytes.size()) {
      w.channels = static_cast<uint8_t>(bytes[body + 2]) | static_cast<uint8_t>(bytes[body + 3]) << 8;
      w.rate = static_cast<int>(u32(body + 4));
    }
    if (id == "data") {
      const size_t end = size > bytes.size() - body ? bytes.size() : body + size;
      for (size_t i = body; i + 1 < end; i += 2)
        w.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
      break;
    }
    at = body + size + (size & 1);
  }
  return w;
}

}  // namespace vr_test
