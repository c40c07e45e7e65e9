/*
 * Finds the graphic's RectTransform on request and multiplies its colour's alpha by its
 * CanvasGroup alpha.
 */
#include "platform/graphic.h"

#include "platform/canvas_group.h"
#include "platform/game_object.h"
#include "platform/rect_transform.h"

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

float Graphic::DrawnAlpha() const { return color.a * CanvasGroup::GroupAlpha(gameObject()); }
