#pragma once
// AudioDevice: the one OpenAL Soft output device and context of the program.
// It opens on first use (or when the app calls open() at start-up). When no device
// opens (a machine without sound, CI) the whole audio layer turns into quiet no-ops:
// one line on stderr, and the game runs the same.

#include <string>

namespace vr {

class AudioDevice {
 public:
  // Opens the default output once; later calls return the same answer.
  static bool open();
  // Whether sound really plays (opens the device on first call).
  static bool available();
  // Whether a device is open right now, without trying to open one.
  static bool is_open();
  // Stops all sound and closes the device for good; later calls are no-ops. A recording
  // backend finishes its file here. Also runs at program exit.
  static void close();
  // Every sound's loudness at once (the player's sound switch): 1 as mixed, 0 silent.
  // Kept when no device is open yet and applied when one opens.
  static void set_master_gain(float gain);
  static float master_gain();
  // Seconds of sound the device has mixed since it opened (its own clock, which a
  // recording's sample count follows); -1 when there is no device or it cannot tell.
  static double clock_seconds();
  // The OpenAL device name, empty when there is none.
  static std::string device_name();
  // Sources can fail to allocate when the mixer runs out; this is the last AL error text
  // for diagnostics ("" when none).
  static std::string take_error();
};

// Decibels to a linear gain factor (-6 dB is about 0.5).
float db_to_linear(float db);

}  // namespace vr
