/*
 * Checks an object that flies from one point to another on an arc, shrinks or grows to its end
 * scale, hides itself and raises an arrival event. Launch activates the hidden object and starts
 * progress from 0; the fixture counts arrivals, so a missing or repeated event shows up.
 */
#include "widgets/flight.h"

#include <gtest/gtest.h>

#include "harness.h"
#include "platform/widgets.h"

namespace {

class FlightTest : public ::testing::Test {
 protected:
  FlightTest() {
    object = MakeWidget(h.scene(), "Flight", {0, 0}, {80, 80});
    flight = object->AddComponent<Flight>();
    flight->duration = 0.5f;
    flight->arrivedEvent.Subscribe([this] { ++arrivals; });
    object->SetActive(false);
  }
  Vec2 At() const { return object->transform().position().XY(); }

  Harness h;
  GameObject* object;
  Flight* flight;
  int arrivals = 0;
};

TEST_F(FlightTest, FliesOnAnArcIntoItsTargetThenHidesAndArrivesOnce) {
  flight->Launch({100, 800}, {900, 100});
  EXPECT_TRUE(object->activeSelf());
  EXPECT_NEAR(At().x, 100, 1e-3);
  EXPECT_NEAR(At().y, 800, 1e-3);

  h.StepSeconds(0.25);
  EXPECT_TRUE(flight->IsFlying());
  const Vec2 mid = At();
  EXPECT_GT(mid.x, 100);
  EXPECT_LT(mid.x, 900);
  // Above the straight line between the two ends at that x (y grows downwards).
  const float lineY = 800 + (mid.x - 100) / 800 * (100 - 800);
  // At x = 500, for example, the straight line is at y = 450, so the flight must have a smaller y
  // there.
  EXPECT_LT(mid.y, lineY) << "it rises on an arc";
  EXPECT_EQ(arrivals, 0);

  h.StepSeconds(0.3);
  EXPECT_FALSE(flight->IsFlying());
  EXPECT_FALSE(object->activeSelf());
  EXPECT_NEAR(At().x, 900, 1e-3);
  EXPECT_NEAR(At().y, 100, 1e-3);
  EXPECT_FLOAT_EQ(object->transform().localScale.x, flight->endScale);
  EXPECT_EQ(arrivals, 1);
  // More frames after landing must not raise the event again.
  h.StepSeconds(0.5);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(FlightTest, APauseHoldsItAndALaunchOnTheWayStartsOver) {
  flight->Launch({0, 0}, {400, 0});
  h.engine.SetTimeScale(0);
  h.StepSeconds(2);
  EXPECT_TRUE(flight->IsFlying());
  EXPECT_FLOAT_EQ(flight->Progress(), 0);
  h.engine.SetTimeScale(1);
  h.StepSeconds(0.3);
  flight->Launch({0, 0}, {400, 0});
  EXPECT_FLOAT_EQ(flight->Progress(), 0);
  // Together the two stretches make 0.6 s, more than one flight, so an arrival here would mean the
  // relaunch kept the old progress.
  h.StepSeconds(0.3);
  EXPECT_EQ(arrivals, 0) << "0.3 s into the second flight of 0.5 s";
  h.StepSeconds(0.3);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(FlightTest, HiddenOnTheWayItNeverArrives) {
  flight->Launch({0, 0}, {400, 0});
  h.Step();
  // Deactivating drops the flight for good: showing the object again neither resumes it nor raises
  // the event.
  object->SetActive(false);
  object->SetActive(true);
  h.StepSeconds(1);
  EXPECT_FALSE(flight->IsFlying());
  EXPECT_EQ(arrivals, 0);
}

}  // namespace
