#include "game/music/music.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "game/music/music_themes.h"

namespace game {

using vr::synth::Score;
using vr::synth::Song;
using vr::synth::SongPlayer;
using vr::synth::Stem;

namespace {

// The run's music is calm at its starting speed's groove and full from this speed on.
constexpr double CALM_SPEED = 13.0;
constexpr double FULL_SPEED = 24.0;
constexpr float CRASHED_INTENSITY = 0.12f;  // the pads alone, under the crash and the result
constexpr float POWERED_INTENSITY = 0.95f;

// Where each layer comes in, in stem order; the pads always play.
constexpr float STEM_ENTRY[vr::synth::STEM_COUNT] = {-1.0f, 0.2f, 0.38f, 0.55f, 0.74f};
constexpr float STEM_RAMP = 0.08f;  // each layer fades in over ± this much intensity
constexpr float RISE_SECONDS = 1.2f, FALL_SECONDS = 2.0f;

constexpr float DUCK_SECONDS = 0.3f;
constexpr float DUCK_CUTOFF_HZ = 1100.0f;
constexpr size_t FADE_CHUNK = 64;  // crossfade gains are stepped this often

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// `song` moved into a theme's key (its tonic, by the smaller step, and its mode).
Song in_key_of(const Song& song, const Song& theme) {
  Song s = song;
  s.scale = theme.scale;
  const int pc = (theme.tonic % 12 + 12) % 12;
  int shift = ((pc - song.tonic) % 12 + 12) % 12;
  if (shift > 6) shift -= 12;
  s.tonic += shift;
  for (vr::synth::Part* p : {&s.pads, &s.bass, &s.arp, &s.lead}) p->register_note += shift;
  return s;
}

// A sting as a sound: its one pass, the last moment faded to silence.
vr::AudioStreamPtr render_sting(const Song& song) {
  const Score score = vr::synth::expand(song, static_cast<float>(Music::RATE));
  const std::vector<float> pcm = vr::synth::render_song(song, score, score.seconds());
  const size_t frames = pcm.size() / 2;
  const size_t fade = std::min<size_t>(frames, Music::RATE / 6);
  std::vector<uint8_t> bytes(pcm.size() * 2);
  for (size_t i = 0; i < pcm.size(); ++i) {
    const size_t frame = i / 2;
    const float tail = frame + fade >= frames ? static_cast<float>(frames - frame) / static_cast<float>(fade) : 1.0f;
    const auto v = static_cast<int16_t>(std::lround(vr::synth::soft_clip(pcm[i] * Music::MASTER) * tail * 32000.0f));
    const auto u = static_cast<uint16_t>(v);
    bytes[2 * i] = static_cast<uint8_t>(u & 0xff);
    bytes[2 * i + 1] = static_cast<uint8_t>(u >> 8);
  }
  auto stream = std::make_shared<vr::AudioStream>(std::move(bytes), Music::RATE, 2);
  stream->buffer_id();  // uploaded now, so the sting starts the moment it is asked for
  return stream;
}

}  // namespace

Song sting_for(const Song& sting, const Song& theme) { return in_key_of(sting, theme); }

Music::Music() : vr::Node("Music") {
  for (const Song& s : music_themes()) {
    themes_.push_back({&s, vr::synth::expand(s, static_cast<float>(RATE))});
    for (const std::string& e : themes_.back().score.errors) vr::log_warn("music: " + e);
  }
  for (auto& p : players_) p = std::make_unique<SongPlayer>(static_cast<float>(RATE));
  mix_l_.resize(vr::AudioStreamPlayer::FRAMES_PER_BUFFER);
  mix_r_.resize(vr::AudioStreamPlayer::FRAMES_PER_BUFFER);
  duck_lp_l_.set(DUCK_CUTOFF_HZ, RATE);
  duck_lp_r_.set(DUCK_CUTOFF_HZ, RATE);
  for (int i = 0; i < vr::synth::STEM_COUNT; ++i) stem_targets_[static_cast<size_t>(i)] = stem_level(static_cast<Stem>(i), intensity_);
  stream_ = add<vr::AudioStreamPlayer>(*this, RATE, 2, vr::AudioBus::Music, "MusicStream");
  sting_player_ = add<vr::AudioPlayer>("MusicSting", vr::AudioBus::Music);
}

Music::~Music() = default;

const Music::Theme* Music::_find(std::string_view id) const {
  for (const Theme& t : themes_)
    if (t.song->id == id) return &t;
  return nullptr;
}

void Music::_say(const std::string& what) {
  char clock[32];
  std::snprintf(clock, sizeof clock, "%.3f", vr::AudioDevice::clock_seconds());
  vr::out_line("MUSIC " + what + " clock=" + clock);
}

void Music::play(std::string_view id) {
  const Theme* t = _find(id);
  if (!t) {
    vr::log_warn("music: no theme '" + std::string(id) + "'");
    return;
  }
  if (id == theme_) return;
  SongPlayer& incoming = *players_[static_cast<size_t>(1 - current_)];
  if (crossfading() && incoming.song() == t->song) {
    // Back to the theme that was fading out: the fade turns round where it stands.
    fade_ = 1.0f - fade_;
  } else {
    const bool from_silence = !players_[static_cast<size_t>(current_)]->playing();
    // A third theme during a fade: the one coming in goes out from the level it had.
    const float from = crossfading() ? 1.0f - fade_ : 0.0f;
    incoming.start(*t->song, t->score);
    fade_ = from_silence ? 1.0f : from;
  }
  current_ = 1 - current_;
  fade_step_ = 1.0f / (CROSSFADE_SECONDS * RATE);
  for (int i = 0; i < vr::synth::STEM_COUNT; ++i)
    players_[static_cast<size_t>(current_)]->set_stem_target(static_cast<Stem>(i), stem_targets_[static_cast<size_t>(i)], 0.0f);
  theme_ = std::string(id);
  // A run's stings are made now, at set-up, so that they start the moment they are asked for.
  if (theme_ != "hall") _stings_for(*t->song);
  stream_->play();
  _say("theme=" + theme_);
}

const Music::Stings& Music::_stings_for(const Song& theme) {
  // Only the last theme's are kept: a retry plays the same map, a new map makes its own.
  if (stings_.theme != theme.id) {
    stings_.theme = theme.id;
    stings_.crash = render_sting(sting_for(crash_sting(), theme));
    stings_.best = render_sting(sting_for(best_sting(), theme));
  }
  return stings_;
}

void Music::set_intensity(float intensity) { intensity_ = std::isfinite(intensity) ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f; }

float Music::run_intensity(double speed, bool started, bool alive, bool powered) {
  if (!alive) return CRASHED_INTENSITY;
  if (!started) return GATE_INTENSITY;
  const double pace = std::isfinite(speed) ? std::clamp((speed - CALM_SPEED) / (FULL_SPEED - CALM_SPEED), 0.0, 1.0) : 0.0;
  const float x = 0.62f + 0.3f * static_cast<float>(pace);
  return powered ? std::max(x, POWERED_INTENSITY) : x;
}

float Music::stem_level(Stem stem, float intensity) {
  const float entry = STEM_ENTRY[static_cast<size_t>(stem)];
  if (entry < 0.0f) return 1.0f;
  return smoothstep(entry - STEM_RAMP, entry + STEM_RAMP, intensity);
}

void Music::near_miss() { lift_ = NEAR_MISS_LIFT; }

void Music::sting(Sting kind) {
  const Song* song = players_[static_cast<size_t>(current_)]->song();
  const Stings& s = _stings_for(song ? *song : music_themes()[1]);
  sting_player_->set_stream(kind == Sting::Crash ? s.crash : s.best);
  sting_player_->play();
  _say(kind == Sting::Crash ? "sting=crash" : "sting=best");
}

void Music::duck(bool on) { duck_on_ = on; }

// Not the whole ring: what is queued is mixed already, so a pause would duck that much late.
void Music::prime() { stream_->fill(std::min(PRIME_SECONDS, stream_->capacity_seconds())); }

void Music::_apply_intensity() {
  const float x = std::clamp(intensity_ + lift_, 0.0f, 1.0f);
  SongPlayer& p = *players_[static_cast<size_t>(current_)];
  for (int i = 0; i < vr::synth::STEM_COUNT; ++i) {
    const Stem stem = static_cast<Stem>(i);
    const float target = stem_level(stem, x);
    float& kept = stem_targets_[static_cast<size_t>(i)];
    // Small moves wait until they add up; reaching silence or full never waits.
    if (target == kept || (std::fabs(target - kept) < 1e-3f && target > 0.0f && target < 1.0f)) continue;
    kept = target;
    p.set_stem_target(stem, target, target > p.stem_gain(stem) ? RISE_SECONDS : FALL_SECONDS);
  }
}

void Music::process(float dt) {
  const float step = std::isfinite(dt) ? std::clamp(dt, 0.0f, 1.0f) : 0.0f;
  lift_ = std::max(0.0f, lift_ - NEAR_MISS_LIFT * step / NEAR_MISS_SECONDS);
  _apply_intensity();
}

void Music::render(int16_t* out, size_t frames) {
  SongPlayer& now = *players_[static_cast<size_t>(current_)];
  SongPlayer& fading = *players_[static_cast<size_t>(1 - current_)];
  const float duck_step = 1.0f / (DUCK_SECONDS * RATE);
  const float duck_target = duck_on_ ? 1.0f : 0.0f;
  const float lp_open = 1.0f, lp_shut = 1.0f - std::exp(-2.0f * std::numbers::pi_v<float> * DUCK_CUTOFF_HZ / RATE);
  while (frames > 0) {
    const size_t n = std::min(frames, mix_l_.size());
    std::fill(mix_l_.begin(), mix_l_.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
    std::fill(mix_r_.begin(), mix_r_.begin() + static_cast<std::ptrdiff_t>(n), 0.0f);
    for (size_t at = 0; at < n; at += FADE_CHUNK) {
      const size_t k = std::min(FADE_CHUNK, n - at);
      if (crossfading()) {
        // Equal power: the sum keeps its loudness through the fade.
        const float u = fade_ * std::numbers::pi_v<float> * 0.5f;
        now.render_add(&mix_l_[at], &mix_r_[at], k, std::sin(u));
        fading.render_add(&mix_l_[at], &mix_r_[at], k, std::cos(u));
        fade_ += fade_step_ * static_cast<float>(k);
        if (fade_ >= 1.0f) {
          fade_ = 1.0f;
          fading.stop();
        }
      } else {
        now.render_add(&mix_l_[at], &mix_r_[at], k, 1.0f);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      if (duck_level_ != duck_target)
        duck_level_ = duck_target > duck_level_ ? std::min(duck_target, duck_level_ + duck_step)
                                                : std::max(duck_target, duck_level_ - duck_step);
      const float a = lp_open + (lp_shut - lp_open) * duck_level_;
      duck_lp_l_.set_coefficient(a);
      duck_lp_r_.set_coefficient(a);
      const float g = MASTER * (1.0f - (1.0f - DUCK_GAIN) * duck_level_);
      const float l = vr::synth::soft_clip(duck_lp_l_.process(mix_l_[i]) * g);
      const float r = vr::synth::soft_clip(duck_lp_r_.process(mix_r_[i]) * g);
      out[2 * i] = static_cast<int16_t>(l * 32000.0f);
      out[2 * i + 1] = static_cast<int16_t>(r * 32000.0f);
    }
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace game
