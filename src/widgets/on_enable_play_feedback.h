#pragma once
// OnEnablePlayFeedback: a marker some scene objects carry; it does nothing by itself.
// Feedback that should play when an object is shown uses FeedbackPlayer::playOnEnable.

#include "platform/core/component.h"

class OnEnablePlayFeedback : public Component {};
