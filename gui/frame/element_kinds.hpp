// The element classes: images and buttons, texts and the tooltip window, edit boxes and the
// console's elements, the line graph, scrollbars and their parts, overlapping boxes and the flag
// buttons, and the shortcut line of a button's tooltip.
#pragma once

#include "gui/framework/container.hpp"
#include "gui/framework/element.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/elements/shortcuts.hpp"
#include "gui/elements/scrollbar.hpp"
#include "gui/elements/edit_box.hpp"
#include "gui/elements/line_graph.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/values/shared.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/values/politics.hpp"
#include "gui/values/nation_icons.hpp"
#include "gui/values/province_values.hpp"
#include "gui/values/factory_values.hpp"
