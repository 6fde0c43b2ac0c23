// The front end's list of playable nations: rows with a pick button, flag, name and ranks, and the
// buttons that sort it.
#include <algorithm>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gui/elements/flags.hpp"
#include "gui/frame/nation_lists.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/values/nation_values.hpp"
#include "gui/windows/frontend/frontend_window.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "text/lines.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// The tests run in this order so that a null or out-of-range id is turned away before the
// container is asked about it. With 200 nations, index 199 goes on to the last test and index 200
// stops at the second.
bool valid(sys::state const& state, dcon::nation_id n) noexcept {
	return n && uint32_t(n.index()) < state.container.nation_size() && state.container.nation_is_valid(n);
}

// The row's nation by name.
class row_nation_name_text : public nation_value_text {
public:
	std::string value_text(sys::state& state, dcon::nation_id n) override {
		return valid(state, n) ? text::key_to_plain_string(state, text::get_name(state, n)) : std::string();
	}
};

} // namespace

// Collects the nations in id order and then sorts them stably, so nations with equal keys stay in
// id order. A sort key without a case of its own leaves the plain id order.
std::vector<dcon::nation_id> playable_nations(sys::state& state, playable_sort sort_key) {
	std::vector<dcon::nation_id> out;
	auto const& c = state.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(i);
		// A nation that owns no province is left out, even if its id is valid.
		if(c.nation_is_valid(n) && !c.province_ownership_of_nation(n).empty())
			out.push_back(n);
	}
	// Lowest rank number first. If ids 0, 1 and 2 have the ranks 3, 1 and 3, the result is 1, 0,
	// 2.
	auto by_rank = [&](auto const& column) {
		std::stable_sort(out.begin(), out.end(), [&](dcon::nation_id a, dcon::nation_id b) { return column[a] < column[b]; });
	};
	switch(sort_key) {
	case playable_sort::by_name:
		std::stable_sort(out.begin(), out.end(), [&](dcon::nation_id a, dcon::nation_id b) { return compare_nation_names(state, a, b); });
		break;
	case playable_sort::by_military_rank:
		by_rank(c.nation.military_rank);
		break;
	case playable_sort::by_industrial_rank:
		by_rank(c.nation.industrial_rank);
		break;
	case playable_sort::by_prestige_rank:
		by_rank(c.nation.prestige_rank);
		break;
	default:
		break;
	}
	return out;
}

// In single player the current nation is the only valid one refused. In a network game the
// command's own check decides, and the id is handed to it untested.
bool can_pick_nation(sys::state const& state, dcon::nation_id n) {
	auto const p = state.local_player_nation;
	if(state.network_mode == sys::network_mode_type::single_player)
		return valid(state, n) && n != p;
	return command::can_notify_player_picks_nation(state, p, n);
}

// Asks can_pick_nation again rather than relying on a button being disabled: the row's flag also
// comes through here, and a button's state is only as fresh as its last update.
void pick_nation(sys::state& state, dcon::nation_id n) {
	if(!can_pick_nation(state, n))
		return;
	auto const p = state.local_player_nation;
	if(state.network_mode != sys::network_mode_type::single_player) {
		// This branch only posts the command and returns, so the local nation is not changed here
		// and no redraw is asked for.
		command::post::notify_player_picks_nation(state, p, n);
		return;
	}
	// Single player: the pick takes effect at once (the game thread writes these only under the
	// exclusive hold, and the interface holds it shared).
	network::play_nation_locally(state, n);
	// The root can be null. When it exists, updating it makes each pick button test its nation
	// again, so the nation just taken is disabled and the one given up can be picked.
	if(auto* root = state.ui_data.nation_picker_root.get())
		root->dispatch_update(state);
}

void pick_nation_button::on_update(sys::state& state) {
	disabled = !can_pick_nation(state, query_up<dcon::nation_id>(state, parent));
}
void pick_nation_button::button_action(sys::state& state) {
	pick_nation(state, query_up<dcon::nation_id>(state, parent));
}
tooltip_behavior pick_nation_button::tooltip_kind(sys::state&) {
	// The text depends on the local player's nation and on who holds the row's nation, and both
	// can change while the tooltip is open.
	return tooltip_behavior::rebuilt_after_updates;
}
void pick_nation_button::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	// The tooltip explains refusals only: a row without a valid nation, or one that can be picked,
	// adds no lines.
	if(!valid(state, n) || can_pick_nation(state, n))
		return;
	bool const ours = n == state.local_player_nation;
	text::add_condition_line(state, contents, "bramo_pick_other_nation", !ours);
	// Left out for our own nation, where the line above already gives the reason. In single player
	// a valid nation is refused only when it is ours, so this line can appear only in a network
	// game.
	if(!ours)
		text::add_condition_line(state, contents, "bramo_pick_unheld", !state.container.nation.is_player_controlled.get(n));
}

// ---- Rows and list

namespace {

// The row's flag picks the row's nation, as the row's button does (no game window opens from here).
class row_flag_button : public nation_flag_button {
public:
	void button_action(sys::state& state) override {
		pick_nation(state, query_up<dcon::nation_id>(state, parent));
	}
};

using row_table = child_row<playable_country_row>;

// A child placed Y below the row's top.
template<int16_t Y>
struct at_row_y {
	static void apply(element& made, playable_country_row&, sys::state&) {
		// Assigns the height instead of adding to it, so the height from the child's definition is
		// dropped.
		made.base_data.position_y = Y;
	}
};
// Each child stands 9 right of its definition's place, at a height of its own.
template<typename T, int16_t Y>
constexpr auto placed = &child_with<playable_country_row, T, moved_by<9, 0>, at_row_y<Y>>;

constexpr row_table row_children[] = {
	{"playable_countries_button", placed<pick_nation_button, 0>},
	{"playable_countries_flag", placed<row_flag_button, 1>},
	{"country_name", placed<row_nation_name_text, 5>},
	{"prestige_rank", placed<nation_prestige_rank_text, 5>},
	{"industry_rank", placed<nation_industry_rank_text, 5>},
	{"military_rank", placed<nation_military_rank_text, 5>},
};
// A name entered twice stops the build here.
static_assert(child_names_unique(row_children));

} // namespace

owned_element playable_country_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<playable_country_row>(row_children, *this, state, name, id);
}

std::string_view playable_countries_listbox::row_definition_name() {
	return "playable_countries_list_item";
}
void playable_countries_listbox::on_update(sys::state& state) {
	// The list keeps no sort key of its own: it asks upward on every update, and
	// playable_countries_window answers from its sort_key. The items are rebuilt each time, so
	// changes in ownership and rank show up too.
	items = playable_nations(state, query_up<playable_countries_sort>(state, parent).value);
	update_rows(state);
}

namespace {

using window_table = child_row<playable_countries_window>;

// Asks the list's window to sort by its key.
template<playable_sort Key>
void sort_playable_countries(sys::state& state, element& self) {
	if(self.parent)
		(void)send_up(self.parent, state, playable_countries_sort_change{Key});
}
// The key is a template argument so that each button gets a plain function whose address fits the
// constexpr table below.
template<playable_sort Key>
owned_element sort_button(playable_countries_window&, sys::state& state, element_definition_id id) {
	auto made = make_action_button<sort_playable_countries<Key>>(state, id);
	if(made) {
		// Only the name button is moved, one unit down.
		if constexpr(Key == playable_sort::by_name)
			made->base_data.position_y = int16_t(made->base_data.position_y + 1);
	}
	return made;
}

constexpr window_table window_children[] = {
	{"lobby_sort_countryname", &sort_button<playable_sort::by_name>},
	{"lobby_sort_military", &sort_button<playable_sort::by_military_rank>},
	{"lobby_sort_industry", &sort_button<playable_sort::by_industrial_rank>},
	{"lobby_sort_prestige", &sort_button<playable_sort::by_prestige_rank>},
	{"playable_countries_list", &child_of<playable_countries_window, playable_countries_listbox>},
};
static_assert(child_names_unique(window_children));

} // namespace

owned_element playable_countries_window::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<playable_countries_window>(window_children, *this, state, name, id);
}

message_result playable_countries_window::on_message(sys::state& state, typed_payload& payload) {
	if(auto* key = payload.get<playable_countries_sort>()) {
		// The query is answered by writing into the payload itself, where the list's query_up
		// reads it.
		key->value = sort_key;
		return message_result::consumed;
	}
	if(auto* change = payload.get<playable_countries_sort_change>()) {
		// The key must be stored before the update goes out, because the list asks for it during
		// that update. A click on the prestige button stores by_prestige_rank here, the list's
		// on_update reads it back, and playable_nations then sorts by that column.
		sort_key = change->value;
		dispatch_update(state);
		return message_result::consumed;
	}
	return message_result::unseen;
}

} // namespace ui
