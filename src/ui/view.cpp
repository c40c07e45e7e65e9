/*
 * Shows or hides a view by switching its object on or off.
 */
#include "ui/view.h"

#include "platform/core/game_object.h"

void View::Hide() { gameObject().SetActive(false); }

void View::Show() { gameObject().SetActive(true); }
