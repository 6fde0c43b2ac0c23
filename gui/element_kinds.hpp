// The element classes: images and buttons, texts and the tooltip window, edit boxes and the
// console's elements, the line graph, scrollbars and their parts, overlapping boxes and the flag
// buttons, and the shortcut line of a button's tooltip.
#pragma once

#include "gui/container.hpp"
#include "gui/element.hpp"
#include "gui/kinds/buttons.hpp"
#include "gui/kinds/texts.hpp"
#include "gui/kinds/shortcuts.hpp"
#include "gui/kinds/scrollbar.hpp"
#include "gui/kinds/edit_box.hpp"
#include "gui/kinds/line_graph.hpp"
#include "gui/kinds/flags.hpp"
#include "gui/kinds/script_buttons.hpp"
#include "gui/kinds/shared.hpp"
#include "gui/kinds/nation_values.hpp"
#include "gui/kinds/politics.hpp"
#include "gui/kinds/nation_icons.hpp"
#include "gui/kinds/province_values.hpp"
#include "gui/kinds/factory_values.hpp"
