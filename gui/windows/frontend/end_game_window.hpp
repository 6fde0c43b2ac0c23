// The game-over window: the great powers, the leading nations and the player's statistics when the
// game has ended.
#pragma once

#include <string_view>
#include <vector>

#include "gui/elements/flags.hpp"
#include "gui/framework/container.hpp"

namespace ui {

// Only nations that own land are listed: the rebels' nation and a nation annexed before the end
// (its slot emptied, its great-power entry kept until the next day) are no one's rivals.

// Great powers `first` + 1 to `first` + 4, in the order the state keeps them; fewer when there are
// fewer. Replaces the contents of `out`.
void end_game_great_powers(sys::state const& state, size_t first, std::vector<dcon::nation_id>& out);
// The nations among the first `colonial_rank` ranks that are not great powers, at most
// `colonial_rank` - `great_nations_count` of them (whole parts), best rank first. Replaces the
// contents of `out`.
void end_game_second_rank_nations(sys::state const& state, std::vector<dcon::nation_id>& out);

// The flags of the player panel, stood on their side; a click does nothing.
class end_game_flag_button : public nation_flag_button {
public:
	void on_create(sys::state& state) override;
	void button_action(sys::state& state) override;
};
class end_game_flag_button2 : public nation_flag_button {
public:
	void on_create(sys::state& state) override;
	void button_action(sys::state& state) override;
};

// A row of the lists: the flag, status, score and name of its nation.
class end_game_great_power_row : public window {
public:
	dcon::nation_id nation;
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

class end_game_nation_box : public overlapping_box<dcon::nation_id, end_game_great_power_row> {
public:
	std::string_view subelement_name(sys::state&) override {
		return "great_power_entry";
	}
	void update_subelement(sys::state& state, end_game_great_power_row& sub, dcon::nation_id const& n) override;
	void on_update(sys::state& state) override;
	// Replaces `out` with the nations the box shows.
	virtual void nations(sys::state& state, std::vector<dcon::nation_id>& out) = 0;
};
class end_game_great_powers_box : public end_game_nation_box {
public:
	void nations(sys::state& state, std::vector<dcon::nation_id>& out) override;
};
class end_game_great_powers_box2 : public end_game_nation_box {
public:
	void nations(sys::state& state, std::vector<dcon::nation_id>& out) override;
};
class end_game_second_rank_box : public end_game_nation_box {
public:
	std::string_view subelement_name(sys::state& state) override;
	void nations(sys::state& state, std::vector<dcon::nation_id>& out) override;
};

class end_game_player_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
};

// Every element outside the lists shows the local player's nation.
class end_game_window : public window {
public:
	owned_element make_child(sys::state& state, std::string_view name, element_definition_id id) override;
	message_result on_message(sys::state& state, typed_payload& payload) override;
};

owned_element make_end_game_window(sys::state& state, element_definition_id definition);

} // namespace ui
