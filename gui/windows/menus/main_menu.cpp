// The game menu: its page buttons, saving and quitting, and the menu of the nation-picking scene.
#include "gui/windows/menus/main_menu.hpp"

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "commands/event_choices.hpp"
#include "gui/elements/script_buttons.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "gui/windows/menus/options_window.hpp"
#include "gui/windows/messages/message_settings.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

// Builds the menu from a table of child names and switches between its two pages. A page button
// sends its page up to the menu, which hides both page windows, records the page and shows the one
// asked for; the buttons then read that record to tell whether they are active. The options page
// is a child of the menu, while the message settings page hangs under the interface root. Whether
// a game runs is fixed at construction and decides which entries work.
template<menu_page Page>
constexpr auto page_button = &child_with<main_menu_window, main_menu_page_button, member_is<&main_menu_page_button::page, Page>>;
template<bool Quit>
constexpr auto save_button = &child_with<main_menu_window, save_game_button, member_is<&save_game_button::and_quit, Quit>>;

// Null is accepted because a page window may never have been made, and an element already hidden
// is left alone, so set_visible runs only on a real change.
void hide(sys::state& state, element* e) {
	if(e && e->is_visible())
		e->set_visible(state, false);
}
void show(sys::state& state, element* e) {
	if(e && !e->is_visible())
		e->set_visible(state, true);
}

} // namespace

void main_menu_window::on_create(sys::state& state) {
	window::on_create(state);
	auto* root = state.ui_data.root.get();
	if(!in_game || !root)
		return;
	auto const definition = find_definition_by_name(state, "bramo_message_settings");
	// Without a definition nothing is made and message_settings stays null, which on_message tests
	// for. The pointer is taken before the move, since the root owns the window afterwards.
	if(auto made = definition ? make_message_settings_window(state, definition) : owned_element{}) {
		message_settings = made.get();
		root->add_child_to_front(std::move(made));
	}
}

namespace {

// A button that only works in a running game: disabled in the nation-picking scene's menu.
template<owned_element (*Make)(main_menu_window&, sys::state&, element_definition_id)>
owned_element in_game_button(main_menu_window& menu, sys::state& state, element_definition_id id) {
	// Make is a template argument, so each wrapped entry remains a plain function that the table
	// can hold.
	if(!menu.in_game)
		return make_element<disabled_menu_button>(state, id);
	return Make(menu, state, id);
}
// The options window: the menu keeps it, hidden until asked for.
owned_element options_menu_window(main_menu_window& menu, sys::state& state, element_definition_id id) {
	auto made = make_settings_menu_window(state, id);
	if(made) {
		menu.options_menu = made.get();
		made->set_visible(state, false);
	}
	return made;
}

using menu_row = child_row<main_menu_window>;
constexpr menu_row menu_children[] = {
	{"close_button", &child_of<main_menu_window, generic_close_button>},
	{"background", &child_of<main_menu_window, draggable_target>},
	{"settings", page_button<menu_page::options>},
	{"exit", &action_child<main_menu_window, close_program>},
	{"message_settings", &in_game_button<page_button<menu_page::message_settings>>},
	{"save", &in_game_button<save_button<false>>},
	{"save_and_exit", &in_game_button<save_button<true>>},
	{"settings_menu", &options_menu_window},
};
// A name entered twice in the table fails the build here.
static_assert(child_names_unique(menu_children));

} // namespace

owned_element main_menu_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<main_menu_window>(menu_children, *this, state, name, id);
}

message_result main_menu_window::on_message(sys::state& state, typed_payload& payload) {
	auto const* page = payload.get<main_menu_page>();
	if(!page)
		return message_result::unseen;
	// Both pages close before one opens, so a request for either page also closes the other.
	hide(state, options_menu);
	if(in_game)
		hide(state, message_settings);
	current_page = page->value;
	if(page->value == menu_page::options) {
		show(state, options_menu);
	} else if(page->value == menu_page::message_settings && in_game && message_settings) {
		show(state, message_settings);
		// The window is raised on each request, as others under the root may cover it by then; the
		// parent test ensures that the root is asked to move only a child of its own.
		if(auto* root = state.ui_data.root.get(); root && message_settings->parent == root)
			root->move_child_to_front(message_settings);
	}
	return message_result::consumed;
}

bool main_menu_page_button::is_active(sys::state&) {
	// A parent of another type fails the cast, and the button then counts as inactive.
	auto const* menu = dynamic_cast<main_menu_window const*>(parent);
	return menu && menu->current_page == page;
}
void main_menu_page_button::button_action(sys::state& state) {
	if(parent)
		(void)send_up(parent, state, main_menu_page{page});
}
ui::click_sound main_menu_page_button::click_sound(sys::state&, int32_t, int32_t) {
	return click_sound::subtab;
}

void save_game_button::button_action(sys::state& state) {
	command::post::save_game(state, state.local_player_nation, and_quit);
}

void disabled_menu_button::on_create(sys::state& state) {
	button::on_create(state);
	disabled = true;
}
void disabled_menu_button::button_action(sys::state&) { }
tooltip_behavior disabled_menu_button::tooltip_kind(sys::state&) {
	return tooltip_behavior::built_on_arrival;
}
void disabled_menu_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	// The condition is passed as not met, because the table makes this button only when no game is
	// running.
	text::add_condition_line(state, contents, "bramo_menu_game_started", false);
}

owned_element make_main_menu_window(sys::state& state, element_definition_id definition) {
	return make_element<main_menu_window>(state, definition, true);
}
owned_element make_frontend_main_menu_window(sys::state& state, element_definition_id definition) {
	return make_element<main_menu_window>(state, definition, false);
}

} // namespace ui
