#pragma once
// Where the mixer's output goes. A backend pulls frames from one AudioMixer on its own
// schedule (a device callback, or a test stepping it by hand); the game only talks to the
// mixer. Opening can fail (no sound card): the game then runs silent, never stops.

class AudioMixer;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  /// Starts pulling from `mixer`, which must outlive the backend or the next Close.
  /// Returns false when there is no output to be had; the backend then stays closed.
  virtual bool Open(AudioMixer& mixer) = 0;
  /// Stops pulling; once it returns, the mixer is no longer touched.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  /// Called once a frame with the frame's real time. A device pulls on its own and ignores
  /// it; a backend without one moves the mixer on by that much, so sounds end on schedule.
  virtual void Advance(double seconds) {}
};
