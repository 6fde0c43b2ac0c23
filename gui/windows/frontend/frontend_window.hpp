// The front end: the window of the nation-picking scene, where the player picks the start and the
// nation and starts the game; its start, back and year elements and the list of playable nations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/framework/container.hpp"
#include "gui/templates/listbox.hpp"

namespace ui {

// Disabled without a nation, and for a client while the host's save arrives. A press by the
// single player or the host starts the game for everyone; a client's never posts.
class start_game_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	void render(sys::state& state, int32_t x, int32_t y) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
// A client's received share of the host's save, with two decimals (0 % before its size is known).
std::string save_progress_text(sys::state& state);
// Some connected client has not received everything the host sent it yet.
bool any_client_pending(sys::state& state) noexcept;

// Closes the program's window: the action of the front end's back button and of the menus' exit.
void close_program(sys::state& state, element& self);
// "the_world_in" with the year of the current date.
class world_year_text : public simple_text {
public:
	void on_update(sys::state& state) override;
};

class frontend_window : public window {
public:
	// Its children, then the names of those a player needs to pick, start or leave that its GUI
	// definition lacks, each reported as a missing definition.
	void on_create(sys::state& state) override;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	// Every element shows the local player's nation.
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

// ---- The chosen nation

// Its flag, name, status, government, ranks, population with three charts, and the flags of its
// enemies, allies and subjects.
class selected_nation_panel : public window {
public:
	uint16_t chart_spacing = 0;
	element* left_overlay = nullptr;
	element* middle_overlay = nullptr;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// ---- Playable nations

// The keys the playable nations sort by; another key keeps id order.
enum class playable_sort : int32_t { by_name = 0, by_military_rank = 1, by_industrial_rank = 2, by_prestige_rank = 3 };
// The list's sort key, answered by its window.
struct playable_countries_sort {
	playable_sort value = playable_sort::by_name;
};
// Every existing nation that owns a province, in id order, then sorted by the key (stably).
std::vector<dcon::nation_id> playable_nations(sys::state& state, playable_sort sort_key);
// Picks the nation: at once in single player (the front end updated), as a command otherwise.
void pick_nation(sys::state& state, dcon::nation_id n);
// Whether the local player may pick the nation.
bool can_pick_nation(sys::state const& state, dcon::nation_id n);

// Picks the row's nation; off, its tooltip says why (the nation is ours already, or another player's).
class pick_nation_button : public button {
public:
	void on_update(sys::state& state) override;
	void button_action(sys::state& state) override;
	tooltip_behavior tooltip_kind(sys::state& state) override;
	void fill_tooltip(sys::state& state, int32_t x, int32_t y, text::multi_column_layout& contents) override;
};
class playable_country_row : public listbox_row<dcon::nation_id> {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};
class playable_countries_listbox : public listbox<playable_country_row, dcon::nation_id> {
public:
	std::string_view row_definition_name() override;
	void on_update(sys::state& state) override;
};
class playable_countries_window : public window {
public:
	playable_sort sort_key = playable_sort::by_name;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};
// The sort key a sort button sends up.
struct playable_countries_sort_change {
	playable_sort value = playable_sort::by_name;
};

owned_element make_frontend_window(sys::state& state, element_definition_id definition);

} // namespace ui
