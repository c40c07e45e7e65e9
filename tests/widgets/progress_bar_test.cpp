/*
 * Checks a progress bar that eases its fill image toward an amount in a routine, or sets it
 * directly, and writes a count label. Tests step time and read the image, the label, the number of
 * running routines and the captured warnings.
 */
#include "widgets/progress_bar.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/widgets.h"

namespace {

class ProgressBarTest : public ::testing::Test {
 protected:
  ProgressBarTest() {
    object = MakeWidget(h.scene(), "ProgressBar", {540, 120}, {800, 40});
    fill = MakeWidget(h.scene(), "Fill", {0, 0}, {800, 40}, object)->GetComponent<Image>();
    // Start empty, so that movement toward each amount is visible.
    fill->SetFillAmount(0);
    label = MakeWidget(h.scene(), "Count", {0, 0}, {200, 40}, object)->AddComponent<Text>();
    bar = object->AddComponent<ProgressBar>();
    bar->fillBar = fill;
    bar->progressText = label;
  }
  Harness h;
  GameObject* object;
  Image* fill;
  Text* label;
  ProgressBar* bar;
};

TEST_F(ProgressBarTest, FillEasesTowardTheAmountOverItsTime) {
  bar->FillProgressBar(0.5f);
  // Starting the fill changes nothing by itself; the amount moves only as frames are stepped.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
  h.StepSeconds(0.2);
  const float early = fill->fillAmount();
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 0.1f);  // slow start
  h.StepSeconds(1);
  EXPECT_NEAR(fill->fillAmount(), 0.5f, 1e-3f);
  EXPECT_EQ(h.engine.routines().RunningCount(), 0);
}

TEST_F(ProgressBarTest, LaterFillsRunAlongsideEarlierOnes) {
  bar->FillProgressBar(0.2f);
  h.StepSeconds(0.3);
  bar->FillProgressBar(0.6f);
  // A new fill does not stop the one before it, so both write the same image for a while. The one
  // started last also finishes last, which is why 0.6 remains and not 0.2.
  EXPECT_EQ(h.engine.routines().RunningCount(), 2);
  h.StepSeconds(1.2);
  EXPECT_NEAR(fill->fillAmount(), 0.6f, 1e-3f);
}

TEST_F(ProgressBarTest, FillNeedsAnImageAndAnActiveBar) {
  LogCapture log;
  object->SetActive(false);
  bar->FillProgressBar(0.5f);
  // An inactive bar gives the same warning as a missing image. The captured count adds up, hence 2
  // after the second refusal.
  EXPECT_EQ(log.CountWarning("Attach fill bar to progress bar"), 1);
  object->SetActive(true);
  bar->fillBar = nullptr;
  bar->FillProgressBar(0.5f);
  EXPECT_EQ(log.CountWarning("Attach fill bar to progress bar"), 2);
  h.StepSeconds(1.2);
  // Neither refused call may leave a fill waiting that starts once the bar is active.
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0);
  bar->DirectlyFillProgressBar(0.5f);  // skipped silently
  EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST_F(ProgressBarTest, DirectFillIsImmediate) {
  bar->DirectlyFillProgressBar(0.3f);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.3f);
}

TEST_F(ProgressBarTest, TextIsCountSlashMaximum) {
  struct Case {
    int count, maxCount;
    const char* text;
  };
  for (const Case& c : {Case{3, 10, "3 / 10"}, Case{0, 25, "0 / 25"}, Case{1500, 2000, "1500 / 2000"}}) {
    bar->SetProgressText(c.count, c.maxCount);
    EXPECT_EQ(label->text, c.text);
  }
}

}  // namespace
