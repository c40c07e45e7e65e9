// What sound costs: how many voices the mixer sounds in real time for 1 % of one core, what
// a headless run spends moving voices on without mixing, and what making the sound bank
// costs at start (synthesising every clip, against reading them back from the cache).
//
//   taskset -c 3 merge_bench --benchmark_filter='Voices|SoundBank'

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/audio_reader.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_bank.h"

namespace {
constexpr int kBufferFrames = 1024;
constexpr int kChannels = 2;
// Families up to the shipped catalogue's highest level.
constexpr int kHighestLevel = 12;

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

// Off-unity pitches take the interpolating path a real game mostly takes.
void PlayVoices(AudioMixer& mixer, int voices) {
  auto clip = TestTone();
  for (int i = 0; i < voices; ++i) mixer.Play(clip, 0.5f, 0.8f + 0.01f * i, true);
}

// A voice needs 48000 frames a second; 1 % of a core is 10 ms of work a second.
void ReportRealTimeShare(benchmark::State& state, int voices, double cpuSeconds) {
  const double audioSeconds = static_cast<double>(state.iterations()) * kBufferFrames / AudioClip::kSampleRate;
  const double perVoiceFrame = cpuSeconds / (audioSeconds * AudioClip::kSampleRate * voices);
  state.counters["core_pct"] = 100 * cpuSeconds / audioSeconds;
  state.counters["ns_per_voice_frame"] = perVoiceFrame * 1e9;
  state.counters["voices_in_1pct_core"] = 0.01 / (perVoiceFrame * AudioClip::kSampleRate);
}

void BM_MixVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  AudioMixer mixer;
  PlayVoices(mixer, voices);
  std::vector<float> out(kBufferFrames * kChannels);
  const double start = ThreadCpuSeconds();
  for (auto _ : state) {
    mixer.Mix(out.data(), kBufferFrames, kChannels);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  ReportRealTimeShare(state, voices, ThreadCpuSeconds() - start);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

// A headless run: the same voices moved on by the null backend, which mixes nothing.
void BM_SkipVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  AudioMixer mixer;
  PlayVoices(mixer, voices);
  const double start = ThreadCpuSeconds();
  for (auto _ : state) {
    mixer.Skip(kBufferFrames);
    benchmark::ClobberMemory();
  }
  ReportRealTimeShare(state, voices, ThreadCpuSeconds() - start);
}
BENCHMARK(BM_SkipVoices)->Arg(64);

// A fresh cache folder of the benchmark's own, removed afterwards.
struct BenchCache {
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("merge-arena-bench-cache-" + std::to_string(getpid()));
  BenchCache() { std::filesystem::remove_all(folder); }
  ~BenchCache() { std::filesystem::remove_all(folder); }
};

SoundBank LoadShipped(const BenchCache* cache, bool musicInBackground) {
  SoundBankOptions options;
  if (cache) options.cache.emplace(cache->folder);
  options.musicInBackground = musicInBackground;
  std::vector<ContentError> errors;
  return ReadSounds(MERGE_ARENA_SOURCE_CONTENT_DIR, kHighestLevel, errors, std::move(options));
}

// What start-up waited for before the cache: every clip synthesised.
void BM_SoundBankSynthesisedWhole(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LoadShipped(nullptr, false));
}
BENCHMARK(BM_SoundBankSynthesisedWhole)->Unit(benchmark::kMillisecond);

// The first start: an empty cache; effects synthesised before the first frame, music
// after it. Timed until the bank is there to build the scene from.
void BM_SoundBankFirstStart(benchmark::State& state) {
  for (auto _ : state) {
    BenchCache cache;
    SoundBank bank = LoadShipped(&cache, true);
    state.PauseTiming();
    bank.WaitUntilMade();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SoundBankFirstStart)->Unit(benchmark::kMillisecond);

// Later starts: everything in the cache. `0`: music read after the first frame, as the
// game does; `1`: every clip read before Load returns.
void BM_SoundBankLaterStart(benchmark::State& state) {
  const bool musicInBackground = state.range(0) == 0;
  BenchCache cache;
  LoadShipped(&cache, false);
  for (auto _ : state) {
    SoundBank bank = LoadShipped(&cache, musicInBackground);
    state.PauseTiming();
    bank.WaitUntilMade();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SoundBankLaterStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace
