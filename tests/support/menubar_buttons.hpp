// The menu bar's buttons over the map, each with the tooltip a player reads on resting the pointer on
// it: its twelve map modes (by the mode's name) and its eight other buttons.
#pragma once

#include <string_view>

namespace test_support {

struct menubar_button {
	char const* name;
	std::string_view tooltip;
};
inline constexpr menubar_button menubar_buttons[] = {
	{"mapmode_1", "Terrain"}, {"mapmode_2", "Political"}, {"mapmode_4", "Diplomatic"}, {"mapmode_6", "Infrastructure"},
	{"mapmode_7", "Colonial"}, {"mapmode_9", "Recruitment"}, {"mapmode_11", "Resources"},
	{"mapmode_12", "Population density"}, {"mapmode_13", "Culture"}, {"mapmode_22", "Naval bases"},
	{"mapmode_23", "Religion"}, {"mapmode_24", "Forts"}, {"map_zoom_in", "Zoom in"}, {"map_zoom_out", "Zoom out"},
	{"button_goto", "Go to a province or nation"}, {"ledger_button", "Open or close the ledger"},
	{"menu_button", "Open or close the game menu"}, {"button_console", "Open or close the console"},
	{"button_macro", "Open or close the army template builder"}, {"openbutton", "Message log"},
};

} // namespace test_support
