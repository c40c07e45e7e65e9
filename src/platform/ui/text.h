#pragma once
// Text: a label drawn in its object's rectangle. Unlike images, labels let the pointer
// through unless asked otherwise.

#include <string>

#include "platform/ui/graphic.h"

enum class TextAlignment { Left, Centre, Right };
enum class TextVerticalAlignment { Top, Middle, Bottom };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  /// Line height in the label's own units.
  float fontSize = 40;
  bool bold = false;
  TextAlignment alignment = TextAlignment::Centre;
  TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
};
