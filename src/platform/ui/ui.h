#pragma once
// The UI toolkit: a root that sets the UI units, widgets (sprites, labels, a slider), panels that
// clip and fade what is below them, a scroll view with a centre-on-child list, buttons, touch
// areas and event triggers, and the system that hands fingers to them.
#include "platform/ui/ui_box_collider.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_center_on_child.h"
#include "platform/ui/ui_event_trigger.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_panel.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_widget.h"
