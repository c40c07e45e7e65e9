/*
 * Loads sound banks from JSON and checks them in three ways. The shipped audio.json is synthesised
 * once and its samples are measured for loudness, length, clean edges, rising pitch and likeness.
 * Small hand-written texts then show which entries the reader makes and which errors it gathers.
 * Lastly, one small bank is loaded repeatedly over the same cache folder, and its samples are
 * compared with those of a bank made without a cache. Readers add their findings to a vector owned
 * by the fixture, so a test can look at the errors after the reader is gone.
 */
#include "platform/audio/sound_bank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio_measure.h"
#include "platform/core/log.h"
#include "temp_dir.h"

namespace {
using Json = nlohmann::ordered_json;

// Also handed to the bank as its highest family level, so the names asked for below and the
// entries made from the families cover the same levels.
constexpr int kHighestLevel = 12;
const char* const kLevelFamilies[] = {"MergeLv", "EnergyCollectLv"};

// Every name the game plays or pauses.
std::vector<std::string> GameSoundNames() {
  std::vector<std::string> names = {"Background",   "Fail",           "Win",         "MergeBackground",
                                    "ToMergeBoard", "CantGenerate",   "Swing",       "BlasterShot",
                                    "Reload",       "Kill",           "Generate",    "TaskCompletion",
                                    "RewardTaken"};
  // Adds 24 names to the 13 above: both families, each with levels 1 to 12 written straight after
  // the prefix, as in MergeLv1.
  for (const char* family : kLevelFamilies) {
    for (int level = 1; level <= kHighestLevel; ++level) names.push_back(family + std::to_string(level));
  }
  return names;
}

// The shipped content is synthesised once for the whole suite.
class ShippedSoundsTest : public ::testing::Test {
 protected:
  // Googletest calls this once before the suite's first test, and its counterpart once after the
  // last. The bank is therefore shared by the tests, which only read it.
  static void SetUpTestSuite() {
    errors_ = new std::vector<ContentError>();
    JsonReader reader("audio.json", *errors_);
    std::optional<Json> root = reader.ReadFile(MERGE_ARENA_SOURCE_CONTENT_DIR);
    // Without a parsed root the bank is left empty, as an empty optional must not be dereferenced.
    bank_ = new SoundBank(root ? SoundBank::FromJson(*root, reader, kHighestLevel) : SoundBank());
  }
  static void TearDownTestSuite() {
    delete bank_;
    delete errors_;
  }

  static const SoundBank& Bank() { return *bank_; }
  // An unknown name gives an empty span. Otherwise the span looks into the clip held by the shared
  // bank, so it must not be kept beyond the suite's teardown.
  static std::span<const float> SamplesOf(const std::string& name) {
    const SoundBankEntry* entry = Bank().Find(name);
    if (!entry) return {};
    return entry->clip->Samples();
  }

  static inline SoundBank* bank_ = nullptr;
  static inline std::vector<ContentError>* errors_ = nullptr;
};

TEST_F(ShippedSoundsTest, LoadWithoutProblems) {
  // Every error becomes a failure of its own, so one run shows all the problems in the content.
  for (const ContentError& error : *errors_) ADD_FAILURE() << FormatContentError(error);
}

TEST_F(ShippedSoundsTest, EveryNameTheGamePlaysIsThereAndAudible) {
  for (const std::string& name : GameSoundNames()) {
    const SoundBankEntry* entry = Bank().Find(name);
    // Stops at the first missing name, because the checks below go through the pointer.
    ASSERT_NE(entry, nullptr) << name;
    ASSERT_NE(entry->clip, nullptr) << name;
    EXPECT_EQ(entry->clip->Name(), name);
    EXPECT_GT(Peak(entry->clip->Samples()), 0.3f) << name;
    EXPECT_GT(entry->maxVolume, 0.0f) << name;
  }
}

TEST_F(ShippedSoundsTest, EffectsAreShortAndStartAndEndAtRest) {
  // With no effects the loop would check nothing and still pass.
  ASSERT_FALSE(Bank().Effects().empty());
  for (const SoundBankEntry& effect : Bank().Effects()) {
    SCOPED_TRACE(effect.tag);
    std::span<const float> samples = effect.clip->Samples();
    EXPECT_FALSE(effect.loop);
    EXPECT_LT(effect.clip->LengthSeconds(), 1.5f);
    // A sound that begins or ends away from zero clicks when it starts or stops. Exact zeros at
    // both ends and small steps over the ten samples next to them rule that out, a peak below 1
    // leaves it short of full scale, and a mean near zero shows that the wave is not shifted to
    // one side.
    EXPECT_EQ(samples.front(), 0.0f);
    EXPECT_EQ(samples.back(), 0.0f);
    EXPECT_LT(LargestStep(samples.first(10)), 0.05f);
    EXPECT_LT(LargestStep(samples.last(10)), 0.05f);
    EXPECT_LT(Peak(samples), 1.0f);
    EXPECT_NEAR(Mean(samples), 0.0, 0.01);
  }
}

TEST_F(ShippedSoundsTest, MusicLoopsSeamlesslyForFifteenToFortySeconds) {
  for (const char* name : {"Background", "MergeBackground"}) {
    SCOPED_TRACE(name);
    // Searched for in the music list directly, as Find would return an effect of the same name
    // first.
    auto found = std::find_if(Bank().Music().begin(), Bank().Music().end(),
                              [&](const SoundBankEntry& entry) { return entry.tag == name; });
    ASSERT_NE(found, Bank().Music().end());
    EXPECT_TRUE(found->loop);
    EXPECT_GE(found->clip->LengthSeconds(), 15.0f);
    EXPECT_LE(found->clip->LengthSeconds(), 40.0f);
    std::span<const float> samples = found->clip->Samples();
    // The step across the seam is no bigger than the steps just before and after it.
    float nearby = std::max(LargestStep(samples.first(480)), LargestStep(samples.last(480)));
    // When the loop comes round, the last sample is followed by the first. If the largest step
    // nearby is 0.02, the jump across the seam may be up to 0.04.
    EXPECT_LE(std::fabs(samples.back() - samples.front()), 2 * nearby);
    // Silence at both ends would meet the seam check without showing anything, so the opening must
    // be audible.
    EXPECT_GT(Peak(samples.first(480)), 0.0f);
    EXPECT_LT(Peak(samples), 1.0f);
    EXPECT_NEAR(Mean(samples), 0.0, 0.005);
  }
}

TEST_F(ShippedSoundsTest, EachLevelSoundsHigherThanTheOneBelow) {
  for (const char* family : kLevelFamilies) {
    // Stops one short of the highest level because each round looks at the level above too: 11
    // pairs per family.
    for (int level = 1; level < kHighestLevel; ++level) {
      std::string lower = family + std::to_string(level);
      std::string higher = family + std::to_string(level + 1);
      // A higher tone swings through zero more often, so the count of crossings stands in for the
      // pitch.
      EXPECT_GT(ZeroCrossings(SamplesOf(higher)), ZeroCrossings(SamplesOf(lower)))
          << higher << " against " << lower;
    }
  }
}

// How alike two sounds are, from -1 to 1, over the length of the shorter one.
double Similarity(std::span<const float> a, std::span<const float> b) {
  size_t n = std::min(a.size(), b.size());
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < n; ++i) {
    ab += a[i] * b[i];
    aa += a[i] * a[i];
    bb += b[i] * b[i];
  }
  // The sum of products is divided by the root of both energies, so loudness drops out: {1, 2}
  // against {2, 4} gives 10 / sqrt(5 * 20) = 1, and against {-1, -2} it gives -1. A silent or
  // empty sound has no energy and counts as unlike everything, which also avoids dividing by zero.
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

TEST_F(ShippedSoundsTest, NoTwoSoundsAreTheSame) {
  std::vector<const SoundBankEntry*> all;
  for (const auto& entry : Bank().Effects()) all.push_back(&entry);
  for (const auto& entry : Bank().Music()) all.push_back(&entry);
  for (size_t i = 0; i < all.size(); ++i) {
    // Starting after i takes each pair once and keeps a sound from being compared with itself,
    // which would give 1.
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_LT(Similarity(all[i]->clip->Samples(), all[j]->clip->Samples()), 0.9)
          << all[i]->tag << " and " << all[j]->tag;
    }
  }
}

TEST_F(ShippedSoundsTest, ClipsListsEverySound) {
  EXPECT_EQ(Bank().Clips().size(), Bank().Effects().size() + Bank().Music().size());
}

// Small hand-written files: what the reader makes of entries and what it reports.
constexpr const char* kTone = R"({"layers": [{"note": "C4", "duration": 0.1}]})";

std::string Document(const std::string& body) {
  std::string text = body;
  // Each TONE is replaced by the small synth recipe until none is left. The loop ends because the
  // recipe does not contain the word itself, and the search minds case, so a prefix such as "Tone"
  // is left alone.
  for (size_t at; (at = text.find("TONE")) != std::string::npos;) text.replace(at, 4, kTone);
  return text;
}

class SoundBankTest : public ::testing::Test {
 protected:
  // The text must be well-formed JSON, since the parser throws on anything else; what is tested is
  // the content, not the syntax. Families get levels 1 to maxLevel. Errors are added to the
  // fixture's vector and stay there until a test clears them.
  SoundBank FromText(const std::string& body, int maxLevel = 3) {
    JsonReader reader("audio.json", errors);
    return SoundBank::FromJson(Json::parse(Document(body)), reader, maxLevel);
  }

  std::vector<ContentError> errors;
};

TEST_F(SoundBankTest, EntriesCarryTheirRangesAndDefaults) {
  SoundBank bank = FromText(R"({
      "effects": [{"name": "Hit", "minVolume": 0.2, "maxVolume": 0.3, "minPitch": 0.8,
                   "maxPitch": 1.2, "synth": TONE},
                  {"name": "Plain", "synth": TONE}],
      "music": [{"name": "Song", "loop": true, "synth": TONE}]})");
  // The message is built only when the check fails, so errors[0] is not touched while the vector
  // is empty.
  ASSERT_TRUE(errors.empty()) << FormatContentError(errors[0]);
  const SoundBankEntry* hit = bank.Find("Hit");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->minVolume, 0.2f);
  EXPECT_EQ(hit->maxVolume, 0.3f);
  EXPECT_EQ(hit->minPitch, 0.8f);
  EXPECT_EQ(hit->maxPitch, 1.2f);
  EXPECT_FALSE(hit->loop);
  const SoundBankEntry* plain = bank.Find("Plain");
  ASSERT_NE(plain, nullptr);
  // Fields left out of an entry fall back to a volume from 0.4 to 0.6 and a pitch from 1 to 1.5.
  EXPECT_EQ(plain->minVolume, 0.4f);
  EXPECT_EQ(plain->maxVolume, 0.6f);
  EXPECT_EQ(plain->minPitch, 1.0f);
  EXPECT_EQ(plain->maxPitch, 1.5f);
  ASSERT_EQ(bank.Music().size(), 1u);
  EXPECT_TRUE(bank.Music()[0].loop);
  // Lookup minds case: "Hit" is there, "hit" is not.
  EXPECT_EQ(bank.Find("hit"), nullptr);
}

TEST_F(SoundBankTest, AnEffectIsFoundBeforeMusicOfTheSameName) {
  // The music stands first in the text, so the effect is not found merely because it was read
  // earlier.
  SoundBank bank = FromText(R"({"music": [{"name": "Same", "loop": true, "synth": TONE}],
                                "effects": [{"name": "Same", "synth": TONE}]})");
  EXPECT_TRUE(errors.empty());
  ASSERT_NE(bank.Find("Same"), nullptr);
  // Compares addresses, since both entries carry the same name.
  EXPECT_EQ(bank.Find("Same"), &bank.Effects()[0]);
}

TEST_F(SoundBankTest, AFamilyClimbsItsScaleOneLevelAtATime) {
  SoundBank bank = FromText(R"({"families": [{"prefix": "Tone", "scale": [0, 7],
      "synth": {"layers": [{"note": "C4", "duration": 0.5}]}}]})",
                            5);
  ASSERT_TRUE(errors.empty());
  ASSERT_EQ(bank.Effects().size(), 5u);
  EXPECT_EQ(bank.Find("Tone6"), nullptr);
  // All levels last equally long, so the ratio of their crossings to those of level 1 is the ratio
  // of their frequencies.
  const double base = ZeroCrossings(bank.Find("Tone1")->clip->Samples());
  // Past the scale's end it repeats an octave up: 0, 7, 12, 19, 24 semitones.
  const double semitones[] = {0, 7, 12, 19, 24};
  for (int level = 1; level <= 5; ++level) {
    const SoundBankEntry* entry = bank.Find("Tone" + std::to_string(level));
    ASSERT_NE(entry, nullptr) << level;
    // Twelve semitones double the frequency, so 7 semitones should give about 1.498 times the
    // crossings of level 1, 12 give 2 and 24 give 4.
    EXPECT_NEAR(ZeroCrossings(entry->clip->Samples()) / base, std::exp2(semitones[level - 1] / 12),
                0.02)
        << level;
  }
}

TEST_F(SoundBankTest, NoLevelsMeansNoFamilyEntries) {
  // A highest level of 0 is valid input: the family is read without complaint and yields no
  // entries.
  SoundBank bank = FromText(R"({"families": [{"prefix": "Tone", "scale": [0], "synth": TONE}]})", 0);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(bank.Effects().empty());
}

TEST_F(SoundBankTest, ABadEntryIsLeftOutAndTheRestStillLoads) {
  SoundBank bank = FromText(R"({"effects": [{"name": "Good", "synth": TONE},
                                            {"name": "Bad", "synth": {"layers": [{"note": "C4"}]}},
                                            {"name": "AlsoGood", "synth": TONE}]})");
  // The layer without a duration is one error and costs only its own entry; the entries before and
  // after it are kept.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(bank.Find("Good"), nullptr);
  EXPECT_NE(bank.Find("AlsoGood"), nullptr);
  EXPECT_EQ(bank.Find("Bad"), nullptr);
}

// A text with a single fault, the path at which it must be reported and the exact wording. TONE in
// the text is filled in as elsewhere.
struct BadBank {
  const char* json;
  const char* path;
  const char* problem;
};

TEST_F(SoundBankTest, EveryProblemIsReportedWithFileAndPath) {
  // Paths name the value at fault, or the whole entry when its name, or one made from its prefix,
  // is already taken. Array positions in them count from 0, while the steps of a pattern count
  // from 1: in "C4 Z" the bad note is step 2.
  const BadBank cases[] = {
      {R"([])", "/", "expected an object, found an array"},
      {R"({"sound": []})", "/sound", "unknown field; expected one of instruments, effects, families, music"},
      {R"({"effects": {}})", "/effects", "expected an array, found an object"},
      {R"({"effects": [3]})", "/effects/0", "expected an object, found 3"},
      {R"({"effects": [{"synth": TONE}]})", "/effects/0/name", "missing required field"},
      {R"({"effects": [{"name": "../evil", "synth": TONE}]})", "/effects/0/name",
       "must be a name of letters, digits, '_' or '-'"},
      {R"({"effects": [{"name": "", "synth": TONE}]})", "/effects/0/name",
       "must not be empty"},
      {R"({"effects": [{"name": "A", "colour": 1, "synth": TONE}]})", "/effects/0/colour",
       "unknown field; expected one of name, minVolume, maxVolume, minPitch, maxPitch, loop, synth"},
      {R"({"effects": [{"name": "A", "minVolume": 0.9, "maxVolume": 0.5, "synth": TONE}]})",
       "/effects/0/minVolume", "must not exceed maxVolume"},
      {R"({"effects": [{"name": "A", "maxPitch": 5, "synth": TONE}]})", "/effects/0/maxPitch",
       "must be at most 3, found 5"},
      {R"({"effects": [{"name": "A", "loop": "yes", "synth": TONE}]})", "/effects/0/loop",
       "expected true or false, found a string"},
      {R"({"effects": [{"name": "A"}]})", "/effects/0/synth", "missing required field"},
      {R"({"effects": [{"name": "A", "synth": TONE}, {"name": "A", "synth": TONE}]})", "/effects/1",
       "repeats the sound name \"A\""},
      {R"({"effects": [{"name": "A", "synth": {"layers": [{"note": "C4", "duration": 1, "volume": 0}]}}]})",
       "/effects/0/synth", "renders silence"},
      {R"({"effects": [{"name": "A", "synth": {"layers": [{"note": "C4"}]}}]})",
       "/effects/0/synth/layers/0/duration", "missing required field"},
      {R"({"families": [{"scale": [0], "synth": TONE}]})", "/families/0/prefix", "missing required field"},
      {R"({"families": [{"prefix": "Lv", "synth": TONE}]})", "/families/0/scale", "missing required field"},
      {R"({"families": [{"prefix": "Lv", "scale": [1, 2], "synth": TONE}]})", "/families/0/scale",
       "must list rising semitones within an octave, starting at 0"},
      {R"({"families": [{"prefix": "Lv", "scale": [0, 5, 5], "synth": TONE}]})", "/families/0/scale",
       "must list rising semitones within an octave, starting at 0"},
      {R"({"families": [{"prefix": "Lv", "scale": [0, 12], "synth": TONE}]})", "/families/0/scale",
       "must list rising semitones within an octave, starting at 0"},
      {R"({"families": [{"prefix": "Lv", "scale": [], "synth": TONE}]})", "/families/0/scale",
       "must list rising semitones within an octave, starting at 0"},
      {R"({"families": [{"prefix": "Lv", "name": "X", "scale": [0], "synth": TONE}]})",
       "/families/0/name", "unknown field; expected one of prefix, scale, minVolume, maxVolume, minPitch, maxPitch, loop, synth"},
      {R"({"effects": [{"name": "Lv1", "synth": TONE}],
           "families": [{"prefix": "Lv", "scale": [0], "synth": TONE}]})",
       "/families/0", "repeats the sound name \"Lv1\""},
      {R"({"instruments": {"bell": {"wave": "gong"}}})", "/instruments/bell/wave",
       "expected one of sine, square, triangle, saw, noise, found \"gong\""},
      {R"({"music": [{"name": "M", "loop": true,
                      "synth": {"tempo": 120, "tracks": [{"pattern": "C4 Z"}]}}]})",
       "/music/0/synth/tracks/0/pattern", "step 2: \"Z\" is not a note"},
  };
  for (const BadBank& c : cases) {
    // The vector outlives each load, so without this the errors of earlier cases would be counted
    // again.
    errors.clear();
    FromText(c.json);
    // Exactly one: a fault must not bring further reports after it. It also guards the errors[0]
    // below.
    ASSERT_EQ(errors.size(), 1u) << c.json;
    EXPECT_EQ(errors[0].file, "audio.json");
    EXPECT_EQ(errors[0].path, c.path) << c.json;
    EXPECT_EQ(errors[0].problem, c.problem) << c.json;
  }
}

// Made once, kept in a cache folder, read back on later loads.
constexpr const char* kKeptBank = R"({"effects": [{"name": "Ping", "synth": TONE}],
    "music": [{"name": "Song", "loop": true,
               "synth": {"tempo": 240, "tracks": [{"step": 1, "pattern": "C4 E4 G4 C5"}]}}]})";

// Loads go through one cache folder, while `fresh` is made without any cache and serves as the
// truth they are compared with. The folder belongs to a temporary directory made anew for each
// test, so a test's first load finds nothing kept.
class SoundBankCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  SoundBank Load(const std::string& body, bool musicInBackground = false) {
    SoundBankOptions options;
    // Each load gets a cache object of its own on the same folder, so whatever one load takes over
    // from another has gone through the files.
    options.cache.emplace(cacheFolder);
    options.musicInBackground = musicInBackground;
    JsonReader reader("audio.json", errors);
    SoundBank bank = SoundBank::FromJson(Json::parse(Document(body)), reader, 1, std::move(options));
    // Content errors fail the test here, which leaves cache trouble as the one thing a test may
    // expect to go wrong.
    for (const ContentError& error : errors) ADD_FAILURE() << FormatContentError(error);
    return bank;
  }

  // The fingerprints of the kept clips, from their file names.
  std::vector<std::uint64_t> Kept() const {
    std::vector<std::uint64_t> keys;
    // A file name without its extension is the fingerprint in hexadecimal. A stray file whose name
    // does not begin with a hex number would make stoull throw and so fail the test.
    for (const auto& file : std::filesystem::directory_iterator(cacheFolder))
      keys.push_back(std::stoull(file.path().stem().string(), nullptr, 16));
    return keys;
  }

  // The fingerprint `tag` is kept under: the kept clip of its length.
  std::uint64_t KeyOf(const SoundBank& bank, const std::string& tag) const {
    // Reading a kept clip with the wrong frame count fails, so the length picks out the file. This
    // works because Ping and Song differ in length; two sounds of equal length could be mistaken
    // for each other.
    const int frames = bank.Find(tag)->clip->FrameCount();
    for (std::uint64_t key : Kept())
      if (SoundCache(cacheFolder).Read(key, frames)) return key;
    ADD_FAILURE() << tag << " is not kept";
    return 0;
  }

  static const std::vector<float>& SamplesOf(const SoundBank& bank, const std::string& tag) {
    return bank.Find(tag)->clip->Samples();
  }

  // The order of these members matters, as they are initialised from top to bottom: the folder
  // needs `temp`, the reader needs `errors`, and `fresh` needs the reader.
  TempDir temp;
  std::filesystem::path cacheFolder = temp.path / "cache";
  std::vector<ContentError> errors;
  JsonReader freshReader{"audio.json", errors};
  const SoundBank fresh = SoundBank::FromJson(Json::parse(Document(kKeptBank)), freshReader, 1);
};

TEST_F(SoundBankCacheTest, ASecondLoadReadsWhatTheFirstMadeSampleForSample) {
  SoundBank first = Load(kKeptBank);
  EXPECT_EQ(Kept().size(), 2u);
  SoundBank second = Load(kKeptBank);
  for (const char* tag : {"Ping", "Song"}) {
    EXPECT_EQ(SamplesOf(first, tag), SamplesOf(fresh, tag)) << tag;
    EXPECT_EQ(SamplesOf(second, tag), SamplesOf(fresh, tag)) << tag;
  }

  // Read, not synthesised again: what is kept under a sound's fingerprint is what loads.
  std::vector<float> other(SamplesOf(fresh, "Ping").size(), 0.125f);
  // Puts a flat 0.125 in place of the tone, with the right length and fingerprint. If the next
  // load returns it, the clip came from the file.
  ASSERT_TRUE(SoundCache(cacheFolder).Write(KeyOf(fresh, "Ping"), other));
  SoundBank third = Load(kKeptBank);
  EXPECT_EQ(SamplesOf(third, "Ping"), other);
  EXPECT_EQ(SamplesOf(third, "Song"), SamplesOf(fresh, "Song"));
}

TEST_F(SoundBankCacheTest, ADamagedFileIsMadeAgainAndKeptWhole) {
  Load(kKeptBank);
  const std::uint64_t ping = KeyOf(fresh, "Ping");
  const std::filesystem::path file = SoundCache(cacheFolder).PathOf(ping);
  std::string bytes;
  {
    // The inner block closes the file before it is written again.
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Flips a single bit halfway through the file, which lies among the samples.
  bytes[bytes.size() / 2] ^= 0x40;
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // read below sees the damaged bytes.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  // Makes sure the damage is noticed at all; otherwise the reload would prove nothing.
  ASSERT_FALSE(SoundCache(cacheFolder).Read(ping, fresh.Find("Ping")->clip->FrameCount()));

  SoundBank again = Load(kKeptBank);
  EXPECT_EQ(SamplesOf(again, "Ping"), SamplesOf(fresh, "Ping"));
  // An empty result never equals a vector, so this also checks that the file was written again.
  EXPECT_EQ(SoundCache(cacheFolder).Read(ping, fresh.Find("Ping")->clip->FrameCount()),
            SamplesOf(fresh, "Ping"));
}

TEST_F(SoundBankCacheTest, AChangedRecipeIsMadeAfreshNotReadFromTheOldClip) {
  Load(kKeptBank);
  std::string changed = kKeptBank;
  // "C5" occurs only in the song's pattern, so Ping's recipe, and with it its fingerprint, stays
  // the same.
  changed.replace(changed.find("C5"), 2, "D5");
  SoundBank bank = Load(changed);
  EXPECT_NE(SamplesOf(bank, "Song"), SamplesOf(fresh, "Song"));
  EXPECT_EQ(SamplesOf(bank, "Ping"), SamplesOf(fresh, "Ping"));
  // Ping, the old song and the new one: a changed recipe gets a file beside the old clip, which is
  // not removed.
  EXPECT_EQ(Kept().size(), 3u);
}

TEST_F(SoundBankCacheTest, MusicMadeInTheBackgroundIsThereInFullAtOnceAndSoundsOnceMade) {
  // The folder is empty in the first round, so the song is synthesised; in the second round both
  // clips are already kept there.
  for (bool kept : {false, true}) {
    SCOPED_TRACE(kept ? "kept" : "synthesised");
    SoundBank bank = Load(kKeptBank, true);
    ASSERT_NE(bank.Find("Song"), nullptr);
    // Only music is put off: effects are filled by the time the load returns. The song's clip
    // already has its full frame count, although its samples may still be on their way.
    EXPECT_TRUE(bank.Find("Ping")->clip->IsFilled());
    EXPECT_EQ(bank.Find("Song")->clip->FrameCount(), fresh.Find("Song")->clip->FrameCount());
    EXPECT_FLOAT_EQ(bank.Find("Song")->clip->LengthSeconds(), 1.0f);  // four beats at 240
    // A copy shares the clips and the thread making them, and outlives the original.
    std::optional<SoundBank> original(std::move(bank));
    SoundBank copy = *original;
    original.reset();
    // The samples may be compared only after this, since until then another thread may still be
    // filling them.
    copy.WaitUntilMade();
    EXPECT_TRUE(copy.Find("Song")->clip->IsFilled());
    EXPECT_EQ(SamplesOf(copy, "Song"), SamplesOf(fresh, "Song"));
    EXPECT_EQ(Kept().size(), 2u);
  }
}

TEST_F(SoundBankCacheTest, ACacheThatCannotBeWrittenOnlyCostsAWarning) {
  // A plain file stands where the cache's parent folder should be, so the folder cannot be created
  // whatever rights the test runs with.
  std::ofstream(temp.path / "file") << "in the way";
  cacheFolder = temp.path / "file" / "cache";
  LogCapture log;
  SoundBank bank = Load(kKeptBank, true);
  // Besides completing the song, this lets the background work finish before the warnings are
  // counted.
  bank.WaitUntilMade();
  EXPECT_EQ(SamplesOf(bank, "Song"), SamplesOf(fresh, "Song"));
  EXPECT_EQ(SamplesOf(bank, "Ping"), SamplesOf(fresh, "Ping"));
  // Neither sound can be kept, yet the log holds one warning for the bank, not one per sound.
  EXPECT_EQ(log.Warnings().size(), 1u);
}
}  // namespace
