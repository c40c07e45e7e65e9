/*
 * Checks that a clip knows its length from construction, while its samples may arrive later from
 * another thread and the first fill is final.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {
TEST(AudioClipTest, AClipMadeBeforeItsSamplesHasItsLengthAtOnce) {
  AudioClip clip("song", 4800);
  EXPECT_EQ(clip.Name(), "song");
  EXPECT_EQ(clip.FrameCount(), 4800);
  EXPECT_FLOAT_EQ(clip.LengthSeconds(), 0.1f);
  EXPECT_FALSE(clip.IsFilled());
  EXPECT_EQ(clip.ReadySamples(), nullptr);

  clip.Fill(std::vector<float>(4800, 0.25f));
  ASSERT_TRUE(clip.IsFilled());
  ASSERT_NE(clip.ReadySamples(), nullptr);
  EXPECT_EQ(clip.ReadySamples()[4799], 0.25f);
  EXPECT_EQ(clip.Samples().size(), 4800u);

  clip.Fill(std::vector<float>(10, 1.0f));
  EXPECT_EQ(clip.Samples().size(), 4800u) << "a filled clip never changes";
  EXPECT_EQ(clip.Samples()[0], 0.25f);
}

TEST(AudioClipTest, FillKeepsTheLengthTheClipWasMadeWith) {
  // The data is fitted to the frame count: five samples into four frames lose the last, two are
  // padded with zeros.
  AudioClip longer("a", 4);
  longer.Fill({0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
  EXPECT_EQ(longer.Samples(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  AudioClip shorter("b", 4);
  shorter.Fill({0.1f, 0.2f});
  EXPECT_EQ(shorter.Samples(), (std::vector<float>{0.1f, 0.2f, 0.0f, 0.0f}));
}

TEST(AudioClipTest, SamplesWaitsForTheThreadThatFillsTheClip) {
  AudioClip clip("song", 1000);
  std::thread maker([&] { clip.Fill(std::vector<float>(1000, 0.5f)); });
  // Holds whichever thread gets there first, since Samples blocks until the fill is done, where
  // ReadySamples would return null.
  EXPECT_EQ(clip.Samples().back(), 0.5f);
  maker.join();
}
}  // namespace
