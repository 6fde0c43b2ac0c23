// The land and naval battle windows, their title and retreat button, their opener and sounds.
#include "gui/windows/military/battle_window.hpp"
#include "gui/windows/military/battle_sides.hpp"

#include <random>

#include "commands/movement.hpp"
#include "gamerules/military/land_battles.hpp"
#include "gamerules/military/naval_battles.hpp"
#include "core/state.hpp"
#include "graphics/sound.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/game_updates.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/framework/window_registry.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Picks the land or naval commands, leaders and sounds at compile time, so one set of templates
// runs both battle windows. The window keeps only a battle id; its title, retreat button and
// tooltip ask for it up the tree at each use and test it again, so an ended battle leaves them
// empty or disabled. A battle_opening message sets the id and a replaced game clears it.
template<typename Battle>
constexpr bool is_land = std::is_same_v<Battle, dcon::land_battle_id>;

// The null test comes first, so the container is asked only about a set id.
bool valid(sys::state const& state, dcon::land_battle_id b) noexcept {
	return b && state.container.land_battle_is_valid(b);
}
bool valid(sys::state const& state, dcon::naval_battle_id b) noexcept {
	return b && state.container.naval_battle_is_valid(b);
}
dcon::province_id location_of(sys::state const& state, dcon::land_battle_id b) noexcept {
	return valid(state, b) ? state.container.land_battle_get_location(b) : dcon::province_id{};
}
dcon::province_id location_of(sys::state const& state, dcon::naval_battle_id b) noexcept {
	return valid(state, b) ? state.container.naval_battle_get_location(b) : dcon::province_id{};
}
// Reads the date without a validity test, so the caller must already hold a battle that passed
// one, as retreat_tooltip does through live_battle.
sys::date start_of(sys::state const& state, dcon::land_battle_id b) noexcept {
	return state.container.land_battle.start_date[b];
}
sys::date start_of(sys::state const& state, dcon::naval_battle_id b) noexcept {
	return state.container.naval_battle.start_date[b];
}

// The window answers with its stored id even after the battle has ended, so the id is tested here
// and an ended battle becomes an empty id. Callers then need one test only.
template<typename Battle>
Battle live_battle(sys::state& state, element* start) {
	auto const b = query_up<Battle>(state, start);
	return valid(state, b) ? b : Battle{};
}

template<typename Battle>
class combat_battle_title : public simple_text_element {
public:
	void on_update(sys::state& state) override {
		auto const p = location_of(state, live_battle<Battle>(state, parent));
		set_text(state, p ? text::key_name_to_plain_string(state, "battle_of") + " "
				+ text::key_to_plain_string(state, state.container.province.name[p])
						  : std::string());
	}
};

template<typename Battle>
bool may_retreat(sys::state const& state, Battle b) {
	if constexpr(is_land<Battle>)
		return command::can_retreat_from_land_battle(state, state.local_player_nation, command::land_battle_data{b});
	else
		return command::can_retreat_from_naval_battle(state, state.local_player_nation, command::naval_battle_data{b});
}

// The retreat button: open to a side's leader once the battle is old enough.
template<typename Battle>
bool can_retreat(sys::state& state, element& self) {
	auto const b = live_battle<Battle>(state, self.parent);
	return b && may_retreat(state, b);
}
template<typename Battle>
void retreat(sys::state& state, element& self) {
	// Looked up again at the click, because the battle may have ended since the button was last
	// updated.
	auto const b = live_battle<Battle>(state, self.parent);
	if(!b)
		return;
	if constexpr(is_land<Battle>)
		command::post::retreat_from_land_battle(state, state.local_player_nation, b);
	else
		command::post::retreat_from_naval_battle(state, state.local_player_nation, b);
}
template<typename Battle>
void retreat_tooltip(sys::state& state, element& self, text::multi_column_layout& contents) {
	auto const b = live_battle<Battle>(state, self.parent);
	text::add_key_name_line(state, contents, "retreat_from_battle");
	// A battle that ended has no side for the player to lead out of it.
	if(!b) {
		text::add_condition_line(state, contents, "retreat_from_battle_2", false);
		return;
	}
	// The test is strict: a battle begun at raw date 100 gives 111, which is not below 111 but is
	// below 112, so the line turns true at 112. The number shown is passed separately and must
	// change together with this one.
	bool const old_enough = start_of(state, b).to_raw_value() + 11u < state.current_date.to_raw_value();
	text::add_condition_line_with_variable(state, contents, "retreat_from_battle_1", old_enough, text::variable::x,
		text::substitution{int64_t(11)});
	auto const player = state.local_player_nation;
	dcon::nation_id attacker, defender;
	if constexpr(is_land<Battle>) {
		attacker = military::get_land_battle_lead_attacker(state, b);
		defender = military::get_land_battle_lead_defender(state, b);
	} else {
		attacker = military::get_naval_battle_lead_attacker(state, b);
		defender = military::get_naval_battle_lead_defender(state, b);
	}
	// The player is tested first because an empty player id would equal the empty id of a side
	// without a lead nation.
	text::add_condition_line(state, contents, "retreat_from_battle_2", player && (player == attacker || player == defender));
}

// The window's own sounds: not the game's generator.
std::minstd_rand& sound_picker() {
	static std::minstd_rand picker(std::random_device{}());
	return picker;
}

} // namespace

template<typename Battle>
message_result combat_window<Battle>::on_broadcast(sys::state& state, typed_payload& payload) {
	if(!payload.holds<game_replaced>())
		return message_result::unseen;
	// The id belongs to the replaced game and could name a different battle in the new one.
	battle = Battle{};
	set_visible(state, false);
	return message_result::seen;
}

template<typename Battle>
message_result combat_window<Battle>::on_message(sys::state& state, typed_payload& payload) {
	// An opening is typed by the kind of battle, so a naval opening does not match the land
	// window. The queries below get the stored id as it is, or the battle's province, which is
	// empty once the battle has ended.
	if(auto const* opening = payload.get<battle_opening<Battle>>()) {
		open_on(state, opening->battle);
		return message_result::consumed;
	}
	if(answer(payload, battle)
			|| answer(payload, [&] { return location_of(state, battle); }))
		return message_result::consumed;
	return message_result::unseen;
}

template<typename Battle>
void combat_window<Battle>::open_on(sys::state& state, Battle b) {
	if(!b)
		return;
	state.selected_armies.clear();
	state.selected_navies.clear();
	auto& view = state.map_view;
	// Taken before the selection is cleared; one line later the flag would be false even if a
	// province had been selected.
	view.selection_changed = bool(view.selected_province);
	view.selected_province = dcon::province_id{};
	for(auto const id : {window_id::province, window_id::army_status, window_id::navy_status, window_id::multi_unit,
			 window_id::army_reorg, window_id::navy_reorg})
		if(auto* w = window_of(state, id))
			w->set_visible(state, false);
	battle = b;
	// A shown window switches to the battle; a hidden one is updated as it is shown.
	if(is_visible()) {
		dispatch_update(state);
		return;
	}
	// Reached only while this window is hidden; showing it is left to the opener.
	if(auto* other = window_of(state, is_land<Battle> ? window_id::naval_combat : window_id::land_combat))
		other->set_visible(state, false);
}

template<typename Battle>
void combat_window<Battle>::on_update(sys::state& state) {
	if constexpr(!is_land<Battle>) {
		// Only the naval window closes itself when its battle is gone. The land window stays open,
		// and its title and retreat button treat the battle as empty.
		if(!valid(state, battle)) {
			set_visible(state, false);
			battle = Battle{};
			return; // a closed window plays nothing
		}
	}
	auto* set = sound::get_sound_set(state);
	if(!set)
		return;
	auto sounds = is_land<Battle> ? sound::land_combat_sounds(*set) : sound::naval_combat_sounds(*set);
	// The remainder keeps the index within 0 to 5, so a draw of 20 plays sound 2; both sets must
	// hold at least six.
	sound::play_effect_sound(state, sounds[size_t(sound_picker()() % 6u)], sound::effect_volume(state));
}

template<typename Battle>
owned_element combat_window<Battle>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using panel = combat_window<Battle>;
	static constexpr child_row<panel> children[] = {
		{"combat_bg", &child_of<panel, image>},
		{"label_battlename", &child_of<panel, combat_battle_title<Battle>>},
		{"combat_retreat", &action_child<panel, retreat<Battle>, can_retreat<Battle>, retreat_tooltip<Battle>>},
		{"closebutton", &child_of<panel, generic_close_button>},
		{"attacker", &child_of<panel, combat_side_window<Battle, true>>},
		{"defender", &child_of<panel, combat_side_window<Battle, false>>},
	};
	static_assert(child_names_unique(children));
	if(auto made = make_child_from<panel>(children, *this, state, name, id))
		return made;
	if constexpr(is_land<Battle>) {
		// The terrain picture's class comes with the province view; until then the plain image.
		if(name == "combat_terrain1")
			return make_element<image>(state, id);
	}
	return nullptr;
}

template<typename Battle>
void combat_window<Battle>::on_create(sys::state& state) {
	// The base call comes first so that the children exist before the grid's icons are added in
	// front of them.
	window::on_create(state);
	if constexpr(is_land<Battle>)
		make_combat_line_grid(state, *this);
}

template class combat_window<dcon::land_battle_id>;
template class combat_window<dcon::naval_battle_id>;

namespace {

template<typename Battle>
owned_element make_hidden(sys::state& state, element_definition_id definition) {
	auto made = make_element<combat_window<Battle>>(state, definition);
	// Set before the window is handed out, so the first battle_opening finds it hidden and takes
	// the hidden path in open_on. A failed creation is passed on as null.
	if(made)
		made->flags |= element::is_invisible_mask;
	return made;
}

} // namespace

owned_element make_land_combat_window(sys::state& state, element_definition_id definition) {
	return make_hidden<dcon::land_battle_id>(state, definition);
}
owned_element make_naval_combat_window(sys::state& state, element_definition_id definition) {
	return make_hidden<dcon::naval_battle_id>(state, definition);
}

} // namespace ui
