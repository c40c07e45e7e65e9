/*
 * Multiplies a graphic's own colour alpha by that of the canvas groups on and above its object,
 * walking the ancestors unless the caller passes their product.
 */
#include "platform/ui/graphic.h"

#include "platform/ui/canvas_group.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

float Graphic::DrawnAlpha() const { return DrawnAlpha(CanvasGroup::GroupAlpha(gameObject())); }

float Graphic::DrawnAlpha(float groupAlpha) const { return color.a * groupAlpha; }
