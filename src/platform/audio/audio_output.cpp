/*
 * Opens the backend on the calling thread or on a second one, and publishes the result through an
 * atomic flag that gates Advance.
 */
#include "platform/audio/audio_output.h"

#include "platform/audio/audio_backend.h"

AudioOutput::AudioOutput(AudioBackend& backend, AudioMixer& mixer) : backend_(backend), mixer_(mixer) {}

AudioOutput::~AudioOutput() {
  if (opener_.joinable()) opener_.join();
  backend_.Close();
}

bool AudioOutput::Open() {
  // Joining first keeps two openings from overlapping and lets a background success count below.
  if (opener_.joinable()) opener_.join();
  if (!IsOpen()) {
    started_ = true;
    open_.store(backend_.Open(mixer_), std::memory_order_release);
  }
  return IsOpen();
}

void AudioOutput::OpenInBackground() {
  if (started_) return;
  started_ = true;
  opener_ = std::thread([this] { open_.store(backend_.Open(mixer_), std::memory_order_release); });
}

void AudioOutput::Advance(double seconds) {
  if (IsOpen()) backend_.Advance(seconds);
}
