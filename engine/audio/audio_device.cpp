/*
 * Owns the program's single output device and context through one global state that opens at most
 * once and closes for good. The first open attempt also registers the close at program exit. A
 * failed attempt leaves both pointers null, and the other calls test for that before touching
 * OpenAL. The master gain lives outside the device, so it can be set at any time.
 */
#include "engine/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>  // the device clock; the browser's OpenAL has no extensions
#endif

#include <cmath>
#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#define VR_CAN_MUTE_STDERR 1
#endif

#include "engine/core/log.h"

namespace vr {

namespace {

// Plain pointers and flags only, so they stay valid while other statics (the sound
// caches) are destroyed at exit.
struct DeviceState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool tried = false;
  bool closed = false;
  float master_gain = 1.0f;
};

DeviceState g_state;

// Closes the device when the program ends, after main() returns.
struct CloseAtExit {
  ~CloseAtExit() { AudioDevice::close(); }
};

// Sound libraries print several lines of their own when no card is present; the
// developer gets our single line instead.
class QuietStderr {
 public:
  QuietStderr() {
#ifdef VR_CAN_MUTE_STDERR
    // Text already buffered must reach the real stderr before the descriptor is redirected.
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null_fd = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) ::close(null_fd);
#endif
  }
  ~QuietStderr() {
#ifdef VR_CAN_MUTE_STDERR
    // Flushed while still redirected, so the libraries' buffered lines do not appear after the
    // restore.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

bool AudioDevice::open() {
  if (g_state.tried) return g_state.context != nullptr;
  // Set before the attempt, so a failure is remembered and not tried again.
  g_state.tried = true;
  static CloseAtExit close_at_exit;
  {
    // The inner scope ends before the warning below, which needs stderr restored.
    QuietStderr quiet;
    g_state.device = alcOpenDevice(nullptr);
    if (g_state.device) {
      g_state.context = alcCreateContext(g_state.device, nullptr);
      // A context that cannot be made current is undone completely, so a non-null context means a
      // working one.
      if (!g_state.context || !alcMakeContextCurrent(g_state.context)) {
        if (g_state.context) alcDestroyContext(g_state.context);
        g_state.context = nullptr;
        alcCloseDevice(g_state.device);
        g_state.device = nullptr;
      }
    }
  }
  if (!g_state.context) {
    log_warn("audio: no output device, sound is off");
    return false;
  }
  alListenerf(AL_GAIN, g_state.master_gain);
  return true;
}

void AudioDevice::set_master_gain(float gain) {
  g_state.master_gain = gain < 0.0f ? 0.0f : gain;
  if (is_open()) alListenerf(AL_GAIN, g_state.master_gain);
}

float AudioDevice::master_gain() { return g_state.master_gain; }

bool AudioDevice::available() { return open(); }

bool AudioDevice::is_open() { return g_state.context != nullptr && !g_state.closed; }

void AudioDevice::close() {
  // Closing before any open also counts as tried, so a later open() answers false without opening
  // a device.
  g_state.tried = true;
  if (g_state.closed) return;
  g_state.closed = true;
  if (g_state.context) {
    // The context is released, then destroyed, then the device closed; OpenAL needs this order.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(g_state.context);
    g_state.context = nullptr;
  }
  if (g_state.device) {
    alcCloseDevice(g_state.device);
    g_state.device = nullptr;
  }
}

double AudioDevice::clock_seconds() {
#ifdef ALC_SOFT_device_clock
  if (!is_open() || !alcIsExtensionPresent(g_state.device, "ALC_SOFT_device_clock")) return -1.0;
  static auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(alcGetProcAddress(g_state.device, "alcGetInteger64vSOFT"));
  if (!get) return -1.0;
  ALCint64SOFT ns = 0;
  get(g_state.device, ALC_DEVICE_CLOCK_SOFT, 1, &ns);
  // The clock counts nanoseconds: 1500000000 gives 1.5 seconds.
  return static_cast<double>(ns) * 1e-9;
#else
  return -1.0;
#endif
}

std::string AudioDevice::device_name() {
  if (!is_open()) return "";
  const ALCchar* name = alcGetString(g_state.device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

std::string AudioDevice::take_error() {
  if (!is_open()) return "";
  // Reading the error also clears it, so a second call returns an empty text unless something
  // failed in between.
  ALenum err = alGetError();
  if (err == AL_NO_ERROR) return "";
  const ALchar* text = alGetString(err);
  return text ? text : "AL error";
}

// Every 20 dB is a factor of ten: 0 gives 1 and -20 gives 0.1.
float db_to_linear(float db) { return std::pow(10.0f, db / 20.0f); }

}  // namespace vr
