#pragma once
// AudioOutput: the game's hold on its audio backend. Finding a sound device can take a good
// part of a second (SDL tries one sound system after another), so the output may open on a
// thread of its own while the game draws and plays on; until then the mixer stands still
// and nothing is heard. The backend is closed when the output goes, so the mixer it feeds
// must outlive it. All calls come from one thread, the game's.

#include <atomic>
#include <thread>

class AudioBackend;
class AudioMixer;

class AudioOutput {
 public:
  AudioOutput(AudioBackend& backend, AudioMixer& mixer);
  /// Waits for an opening under way, then closes the backend.
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Opens the backend now; false when there is no output to be had.
  bool Open();
  /// Starts opening the backend on a thread of its own and returns at once. Does nothing
  /// once an opening has been started.
  void OpenInBackground();
  /// True once the backend is open.
  bool IsOpen() const { return open_.load(std::memory_order_acquire); }
  /// Once a frame: hands the frame's real time to the backend once it is open.
  void Advance(double seconds);

 private:
  AudioBackend& backend_;
  AudioMixer& mixer_;
  std::thread opener_;
  bool started_ = false;
  std::atomic<bool> open_ = false;
};
