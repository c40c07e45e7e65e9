// How many voices the mixer can sound in real time for 1 % of one core, and what the
// synthesiser costs at start.

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "content/audio_reader.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_bank.h"

namespace {
constexpr int kBufferFrames = 1024;
constexpr int kChannels = 2;

std::shared_ptr<const AudioClip> TestTone() {
  std::vector<float> samples(AudioClip::kSampleRate);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.05f * i);
  return std::make_shared<const AudioClip>("tone", std::move(samples));
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

void BM_MixVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  auto clip = TestTone();
  AudioMixer mixer;
  // Off-unity pitches take the interpolating path a real game mostly takes.
  for (int i = 0; i < voices; ++i) mixer.Play(clip, 0.5f, 0.8f + 0.01f * i, true);
  std::vector<float> out(kBufferFrames * kChannels);
  const double start = ThreadCpuSeconds();
  for (auto _ : state) {
    mixer.Mix(out.data(), kBufferFrames, kChannels);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  const double perVoiceFrame = (ThreadCpuSeconds() - start) /
                               (static_cast<double>(state.iterations()) * kBufferFrames * voices);
  // A voice needs 48000 frames a second; 1 % of a core is 10 ms of work a second.
  state.counters["ns_per_voice_frame"] = perVoiceFrame * 1e9;
  state.counters["voices_in_1pct_core"] = 0.01 / (perVoiceFrame * AudioClip::kSampleRate);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

void BM_SynthesiseSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<ContentError> errors;
    SoundBank bank = ReadSounds(MERGE_ARENA_SOURCE_CONTENT_DIR, 12, errors);
    benchmark::DoNotOptimize(bank);
  }
}
BENCHMARK(BM_SynthesiseSoundBank)->Unit(benchmark::kMillisecond);
}  // namespace
