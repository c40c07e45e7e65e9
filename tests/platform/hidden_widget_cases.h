#pragma once
// Every way a picture under a parent can end up not drawn, as a table for the tests of
// what the draw list holds and of what the renderer shows. Each case hides `object`, a
// 300 x 300 picture at the centre of the canvas under `parent`.

#include <functional>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

struct HiddenWidgetCase {
  const char* name;
  std::function<void(GameObject& object, GameObject& parent)> hide;
};

inline const std::vector<HiddenWidgetCase>& HiddenWidgetCases() {
  static const std::vector<HiddenWidgetCase> cases = {
      {"inactive object", [](GameObject& o, GameObject&) { o.SetActive(false); }},
      {"inactive parent", [](GameObject&, GameObject& p) { p.SetActive(false); }},
      {"disabled image", [](GameObject& o, GameObject&) { o.GetComponent<Image>()->SetEnabled(false); }},
      {"image being destroyed", [](GameObject& o, GameObject&) { o.scene().Destroy(o.GetComponent<Image>()); }},
      {"transparent colour", [](GameObject& o, GameObject&) { o.GetComponent<Image>()->color.a = 0; }},
      {"empty fill", [](GameObject& o, GameObject&) { o.GetComponent<Image>()->SetFillAmount(0); }},
      {"empty glyph", [](GameObject& o, GameObject&) { o.GetComponent<Image>()->sprite = Sprite::Glyph(""); }},
      {"group at alpha 0", [](GameObject&, GameObject& p) { p.AddComponent<CanvasGroup>()->alpha = 0; }},
      {"no rectangle", [](GameObject& o, GameObject&) { o.scene().Destroy(o.GetComponent<RectTransform>()); }},
      {"off the canvas", [](GameObject& o, GameObject&) { o.transform().localPosition = {2000, 0, 0}; }},
      {"touching the canvas edge only", [](GameObject& o, GameObject&) { o.transform().localPosition = {-690, 0, 0}; }},
  };
  return cases;
}
