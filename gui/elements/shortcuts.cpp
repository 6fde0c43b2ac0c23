// The shortcut line of a button's tooltip and the English names of the virtual keys.
#include "gui/elements/shortcuts.hpp"

#include <array>

#include "text/lines.hpp"

namespace ui {

namespace {

// Codes 0 to 222, one more than the highest code named below.
constexpr size_t key_name_count = 223;

// Built at compile time. Entries that are not assigned stay empty views, which is how a code
// without a name is told apart.
constexpr std::array<std::string_view, key_name_count> make_key_names() {
	std::array<std::string_view, key_name_count> n{};
	n[1] = "Left-Button";
	n[2] = "Right-Button";
	n[3] = "Cancel";
	n[4] = "Multimedia button";
	n[5] = "XButton1";
	n[6] = "XButton2";
	n[8] = "Backspace";
	n[9] = "TAB";
	n[12] = "Clear";
	n[13] = "Return";
	n[16] = "Shift";
	n[17] = "Control";
	n[18] = "Menu";
	n[19] = "Pause";
	n[20] = "Capital";
	n[21] = "Kana";
	n[23] = "Junja";
	n[24] = "Final";
	n[25] = "Kanji";
	n[27] = "Escape";
	n[28] = "Convert";
	n[29] = "Nonconvert";
	n[30] = "Accept";
	n[31] = "Modechange";
	n[32] = "Spacebar";
	n[33] = "Prior";
	n[34] = "Next";
	n[35] = "End";
	n[36] = "Home";
	n[37] = "Left";
	n[38] = "Up";
	n[39] = "Right";
	n[40] = "Down";
	n[41] = "Select";
	n[42] = "Print";
	n[43] = "Execute";
	n[44] = "Snapshot";
	n[45] = "Insert";
	n[46] = "Delete";
	n[47] = "Help";
	constexpr std::string_view digits = "0123456789";
	// The view points into a string literal, which lives as long as the program, so it stays valid
	// after this function returns. Code 53 gives "5".
	for(size_t i = 0; i < 10; ++i)
		n[48 + i] = digits.substr(i, 1);
	constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	// The letter keys have the codes of the capital letters: 65 is "A" and 90 is "Z".
	for(size_t i = 0; i < 26; ++i)
		n[65 + i] = letters.substr(i, 1);
	n[91] = "Left Windows";
	n[92] = "Right Windows";
	n[93] = "Apps";
	n[95] = "Sleep";
	constexpr std::string_view numpad[] = {"Numpad 0", "Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4", "Numpad 5",
		"Numpad 6", "Numpad 7", "Numpad 8", "Numpad 9"};
	// Code 96 is "Numpad 0", so 101 gives "Numpad 5".
	for(size_t i = 0; i < 10; ++i)
		n[96 + i] = numpad[i];
	n[106] = "Numpad *";
	n[107] = "Numpad +";
	n[108] = "Numpad .";
	n[109] = "Numpad -";
	n[110] = "Numpad .";
	n[111] = "Numpad /";
	constexpr std::string_view functions[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11",
		"F12", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
	// 112 is F1 and 135 is F24. The loop count must match the length of the list.
	for(size_t i = 0; i < 24; ++i)
		n[112 + i] = functions[i];
	n[136] = "Navigation View";
	n[137] = "Navigation Menu";
	n[138] = "Navigation Up";
	n[139] = "Navigation Down";
	n[140] = "Navigation Left";
	n[141] = "Navigation Right";
	n[142] = "Navigation Accept";
	n[143] = "Navigation Cancel";
	n[144] = "Numlock";
	n[145] = "Scroll lock";
	n[146] = "=";
	n[160] = "Left Shift";
	n[161] = "Right Shift";
	n[162] = "Left Control";
	n[163] = "Right Control";
	n[164] = "Left Menu";
	n[165] = "Right Menu";
	n[186] = ";";
	n[187] = "+";
	n[188] = ",";
	n[189] = "-";
	n[190] = ".";
	n[191] = "/";
	n[192] = "~";
	n[219] = "[";
	n[220] = "\\";
	n[221] = "]";
	n[222] = "\"";
	return n;
}

constexpr auto key_names = make_key_names();

} // namespace

std::string_view shortcut_key_name(uint32_t code) noexcept {
	// The bound is checked before the table is read; a code of 223 or more gives the same empty
	// view as an unnamed one.
	return code < key_names.size() ? key_names[code] : std::string_view{};
}

bool has_shortcut(element const& e) noexcept {
	// The kind is tested first because the button data means something only for a button
	// definition. A shortcut of 0 means none.
	return get_kind(e.base_data) == element_kind::button && e.base_data.data.button.shortcut != 0;
}

void add_shortcut_tooltip(sys::state& state, element const& e, text::layout_base& writer, text::layout_box& box) {
	if(!has_shortcut(e))
		return;
	// On a line of its own: after whatever the current line already holds.
	if(box.line_start < writer.target.chunks.size())
		text::add_line_break_to_box(state, writer, box);
	// A shortcut whose code has no name still gets its line, with an empty x.
	text::add_key_name_text_with_variable_to_box(state, writer, box, "shortcut_tooltip", text::variable::x,
			text::substitution{shortcut_key_name(e.base_data.data.button.shortcut)});
}

} // namespace ui
