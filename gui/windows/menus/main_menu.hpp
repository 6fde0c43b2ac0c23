// The game menu "bramo_main_menu": options, message settings, saving, saving and quitting, and
// quitting; in game, and in the nation-picking scene without message settings and saving.
#pragma once

#include <cstdint>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// The menu's pages.
enum class menu_page : int32_t { options = 0, message_settings = 1 };
// The page a page button asks for.
struct main_menu_page {
	menu_page value = menu_page::options;
};

class main_menu_window : public window {
public:
	bool in_game = true;
	menu_page current_page = menu_page::options;
	element* options_menu = nullptr;
	element* message_settings = nullptr;

	explicit main_menu_window(bool in_game) : in_game(in_game) { }
	// In game the message settings window is made beside the menu, hidden, in front of the root.
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class main_menu_page_button : public checkbox {
public:
	menu_page page = menu_page::options;
	bool is_active(sys::state& state) override;
	void button_action(sys::state& state) override;
	ui::click_sound click_sound(sys::state& state, int32_t x, int32_t y) override;
};
// Posts the save command; with `and_quit` the program closes once the save is written.
class save_game_button : public button {
public:
	bool and_quit = false;
	void button_action(sys::state& state) override;
};
// A menu entry the nation-picking scene does not offer: disabled from its making; its tooltip says
// that it waits for the game to start.
class disabled_menu_button : public button {
public:
	void on_create(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};

owned_element make_main_menu_window(sys::state& state, element_definition_id definition);
owned_element make_frontend_main_menu_window(sys::state& state, element_definition_id definition);

} // namespace ui
