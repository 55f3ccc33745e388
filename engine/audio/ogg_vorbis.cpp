/*
 * Converts between Ogg Vorbis bytes and 16-bit samples, entirely in memory. Decoding pulls chunks
 * through a read callback until the stream ends, fails or grows past a limit, and keeps what was
 * decoded up to then. Encoding writes the header pages, feeds the samples in small chunks and
 * drains finished packets into pages after each one. An empty write then marks the end and
 * releases the rest.
 */
#include "engine/audio/ogg_vorbis.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/core/files.h"
#include "engine/core/log.h"

namespace vr {

namespace {

// vorbisfile reads through these callbacks from a string in memory.
struct MemoryReader {
  // Borrowed, so the string must outlive the decoding.
  const std::string* bytes;
  size_t pos = 0;
};

size_t mem_read(void* out, size_t size, size_t count, void* src) {
  auto* r = static_cast<MemoryReader*>(src);
  if (size == 0) return 0;
  size_t want = size * count;
  size_t left = r->bytes->size() - r->pos;
  // Rounded down to whole items: with items of 4 bytes and 10 bytes left, 8 are copied and 2 is
  // returned.
  size_t n = std::min(want, left) / size * size;
  std::memcpy(out, r->bytes->data() + r->pos, n);
  r->pos += n;
  return n / size;
}

// Longest sound we accept from a file: protects against a corrupt header that claims hours.
constexpr size_t MAX_DECODED_BYTES = 64u << 20;

}  // namespace

AudioStreamPtr decode_ogg(const std::string& bytes, const std::string& what) {
  MemoryReader reader{&bytes};
  // Read front to back, as a stream: a file cut short still gives the part it holds.
  ov_callbacks callbacks{mem_read, nullptr, nullptr, nullptr};
  OggVorbis_File file;
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
    log_warn("audio: " + what + " is not an Ogg Vorbis file");
    return nullptr;
  }
  vorbis_info* info = ov_info(&file, -1);
  int channels = info ? info->channels : 0;
  long rate = info ? info->rate : 0;
  if (channels < 1 || channels > 2 || rate <= 0) {
    log_warn("audio: " + what + " has an unsupported layout (" + std::to_string(channels) + " channels)");
    // Once the open has succeeded, every way out must clear the file.
    ov_clear(&file);
    return nullptr;
  }
  std::vector<uint8_t> pcm;
  char chunk[8192];
  int section = 0;
  bool broken = false;
  for (;;) {
    // Little-endian, 16-bit, signed: the layout AudioStream keeps.
    long got = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &section);
    if (got == 0) break;
    if (got == OV_HOLE) {
      // A damaged page was skipped; the stream goes on after it.
      broken = true;
      continue;
    }
    if (got < 0) {
      broken = true;
      break;
    }
    pcm.insert(pcm.end(), chunk, chunk + got);
    // Checked after the append, so the result may pass the limit by up to one chunk; that sound is
    // kept and reported as damaged.
    if (pcm.size() > MAX_DECODED_BYTES) {
      broken = true;
      break;
    }
  }
  ov_clear(&file);
  if (broken) log_warn("audio: " + what + " is damaged; playing the part that decoded");
  if (pcm.empty()) {
    log_warn("audio: " + what + " holds no sound");
    return nullptr;
  }
  return std::make_shared<AudioStream>(std::move(pcm), static_cast<int>(rate), channels);
}

AudioStreamPtr load_ogg(const std::string& path) {
  auto bytes = read_file(path);
  if (!bytes) {
    log_warn("audio: cannot read " + path);
    return nullptr;
  }
  return decode_ogg(*bytes, path);
}

std::string encode_ogg_vorbis(const std::vector<int16_t>& mono, int mix_rate, float quality, int serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Nothing but info exists at this point, so it is all that a refusal has to clear.
  if (vorbis_encode_init_vbr(&info, 1, mix_rate, quality) != 0) {
    vorbis_info_clear(&info);
    log_warn("audio: the Vorbis encoder refused " + std::to_string(mix_rate) + " Hz");
    return "";
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::string out;
  // A page points into the stream's own memory, which later calls reuse, so its bytes are copied
  // out at once.
  auto write_page = [&out](const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
  };

  ogg_packet header, header_comment, header_code;
  vorbis_analysis_headerout(&dsp, &comment, &header, &header_comment, &header_code);
  // Vorbis requires the three headers in this order, ahead of any sound.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &header_comment);
  ogg_stream_packetin(&stream, &header_code);
  ogg_page page;
  // The headers sit on pages of their own, as players expect.
  while (ogg_stream_flush(&stream, &page) != 0) write_page(page);

  constexpr size_t CHUNK = 1024;
  size_t at = 0;
  // Moves all finished work along: blocks from the encoder, packets from the bitrate stage, then
  // full pages to the output. One chunk may yield no block or several, hence the nested loops.
  auto drain = [&]() {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) write_page(page);
      }
    }
  };
  while (at < mono.size()) {
    // 2500 samples go in as 1024, 1024 and 452.
    size_t n = std::min(CHUNK, mono.size() - at);
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    // Scales to -1 ... 1: -32768 becomes -1.0 and 16384 becomes 0.5.
    for (size_t i = 0; i < n; ++i) buffer[0][i] = static_cast<float>(mono[at + i]) / 32768.0f;
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    at += n;
    drain();
  }
  vorbis_analysis_wrote(&dsp, 0);  // end of stream
  // Collects the sound the encoder still held back; the flush after it writes the last, partly
  // filled page.
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) write_page(page);

  // Taken down in reverse order of set-up, since the block uses the encoder state and that state
  // uses info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace vr
