// The province view's colony panel for a province without owner: the nations racing to colonise
// its state with their levels, the player's button to start or to invest, the buttons to finish or
// to leave the race, and the race's temperature.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "commands/colonies.hpp"
#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "descriptions/descriptions.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/provinces/paths.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "gui/elements/buttons.hpp"
#include "gui/elements/flags.hpp"
#include "gui/elements/texts.hpp"
#include "gui/frame/selection.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/container.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/listbox.hpp"
#include "gui/templates/piechart.hpp"
#include "gui/windows/province/province_panels.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"

namespace ui {

namespace {

// Gives the invalid state id for an invalid province, so callers need only one test, on the state,
// to cover "no province" and "province without state" alike.
dcon::state_definition_id state_of(sys::state const& s, dcon::province_id p) {
	return p ? s.container.abstract_state_membership.state[p] : dcon::state_definition_id{};
}

} // namespace

namespace {
// An empty line in the tooltip.
void empty_line(sys::state& s, text::layout_base& contents) {
	auto box = text::open_layout_box(contents, 0);
	text::add_string_to_box(s, contents, box, " ", text::text_colour::white);
	contents.close_box(box);
}
} // namespace

// Writes one of two texts: the conditions for starting a colony when the player has no entry in
// the state, otherwise those for investing further. The conditions are worked out here line by
// line, while the button takes its enabled state from provinces::can_start_colony and
// can_invest_in_colony, so a rule change has to reach both places. Without a state or a player
// nation the tooltip stays empty.
void colony_invest_tooltip(sys::state& s, text::layout_base& contents, dcon::province_id province) {
	auto const d = state_of(s, province);
	auto const player = s.local_player_nation;
	if(!d || !player)
		return;
	auto const& c = s.container;
	auto const& defines = s.defines;
	// The subtraction is done in float and then cut toward zero, so a maximum of 10 with 7.5 used
	// leaves 2 free points.
	int32_t const free_points =
		int32_t(float(nations::max_colonial_points(s, player)) - nations::used_colonial_points(s, player));
	uint8_t const stage = c.state_definition.colonization_stage[d];
	// Ranks count downward: a lower number is a better rank, and the player passes with a rank
	// number up to and including the limit.
	int32_t const rank_limit = int32_t(defines.colonial_rank);
	bool const rank_ok = int32_t(c.nation.rank[player]) <= rank_limit;
	bool const not_crisis = d != s.crisis_state.colony;
	// Stays false unless the crisis already has a war and the player is a participant in that very
	// war; other wars of the player don't matter here.
	bool in_crisis_war = false;
	if(auto const war = s.crisis_state.war)
		for(auto const part : c.war_participant_of_nation(player))
			in_crisis_war = in_crisis_war || c.war_participant.war[part] == war;
	auto const colonies = c.colonization_of_state(d);
	// The player's own entry among the colonisers. If it stays invalid, the start text is written;
	// past that branch it can be used as an index without a further test.
	dcon::colonization_id mine;
	for(auto const k : colonies)
		if(c.colonization.colonizer[k] == player)
			mine = k;

	if(!mine) {
		text::add_key_name_line(s, contents, "col_start_title");
		empty_line(s, contents);
		text::add_condition_line(s, contents, "col_start_1", stage <= 1);
		text::add_condition_line_with_variable(s, contents, "col_start_2", rank_ok, text::variable::x, int64_t(rank_limit));
		text::add_condition_line(s, contents, "col_start_3", not_crisis);
		text::add_condition_line(s, contents, "col_start_4", !in_crisis_war);
		// The national modifier shifts the base threshold before the sum is cut to a whole number:
		// a base of 35 and a modifier of -5 require a life rating of 30.
		int32_t const required = int32_t(
			nations::national_modifier(s, player, sys::national_mod_offsets::colonial_life_rating) + defines.colonial_liferating);
		// The highest life rating among the state's provinces that have no owner. It starts at -1,
		// so a state with no such province shows -1 and fails against a requirement of zero or
		// more.
		int32_t best = -1;
		for(auto const p : c.abstract_state_membership_of_state(d))
			if(!c.province_ownership.nation[p])
				best = std::max(best, int32_t(c.province.life_rating[p]));
		text::add_condition_line_with_two_variables(s, contents, "col_start_5", best >= required, text::variable::x,
			int64_t(required), text::variable::y, int64_t(best));
		// The next two calls break down the required life rating, indented beneath it: first the
		// base value, then the modifiers that change it for the player.
		text::add_line_with_variable(s, contents, "col_start_6", text::variable::x, int64_t(int32_t(defines.colonial_liferating)), 15);
		active_modifiers_description(s, contents, player, 15, uint32_t(sys::national_mod_offsets::colonial_life_rating), false);
		// Four colonisers fill a state; colonist_rows applies the same limit when it decides
		// whether to offer the player a row.
		text::add_condition_line(s, contents, "col_start_7", colonies.size() < 4);
		// Adjacency is used twice: it meets the reach condition without a look at the ports, and
		// it changes the starting cost further down.
		bool const adjacent = provinces::is_adjacent_for_colony(s, player, d);
		bool reached = adjacent;
		if(!reached) {
			// The first ownerless coastal province in the state's order. Only this one is measured
			// against the naval bases, even if another coastal province of the state lies closer.
			dcon::province_id target;
			for(auto const p : c.abstract_state_membership_of_state(d))
				if(!target && !c.province_ownership.nation[p] && c.province.is_coast.get(p))
					target = p;
			auto const naval_base = dcon::province_building_type_key::from_index(int32_t(economy::province_building_type::naval_base));
			if(target && c.nation.central_ports[player] != 0) {
				// Looks for one naval base whose range covers the target. Only provinces the
				// player both owns and controls count, so an occupied base gives no reach.
				for(auto const p : c.province_ownership_of_nation(player)) {
					if(reached || c.province_control.nation[p] != player)
						continue;
					int32_t const level = c.province.building_level.get(p, naval_base);
					// Range grows in proportion to the base's level: level 2 reaches 601.125 in
					// the units of provinces::distance. Level 0 reaches nothing, whatever the
					// distance.
					reached = level > 0 && provinces::distance(s, p, target) <= float(level) * 300.5625f;
				}
			}
		}
		text::add_condition_line(s, contents, "col_start_8", reached);
		// The neighbour modifier is added before the cut to a whole number, so fractions in the
		// two defines can add up to a full point.
		int32_t const cost = int32_t(defines.colonization_interest_cost_initial +
			(adjacent ? defines.colonization_interest_cost_neighbor_modifier : 0.0f));
		text::add_condition_line_with_variable(s, contents, "col_start_9", free_points > cost, text::variable::x, int64_t(cost));
		return;
	}

	text::add_key_name_line(s, contents, "col_invest_title");
	empty_line(s, contents);
	text::add_condition_line_with_variable(s, contents, "col_invest_1", rank_ok, text::variable::x, int64_t(rank_limit));
	text::add_condition_line(s, contents, "col_invest_2", not_crisis);
	text::add_condition_line(s, contents, "col_invest_3", !in_crisis_war);
	auto const last = c.colonization.last_investment[mine];
	// The player's own entry is in the list, so a size of one means there is no rival. Then only
	// the date counted from the last investment is shown, and the lines on waiting time and cost
	// are left out.
	if(colonies.size() <= 1) {
		empty_line(s, contents);
		text::add_line_with_variable(s, contents, "col_invest_4", text::variable::x,
			text::substitution{last + int32_t(defines.colonization_days_for_initial_investment)});
		return;
	}
	int32_t const days = int32_t(defines.colonization_days_between_investment);
	auto const next = last + days;
	// The condition is met on the date itself: with a last investment on day 100 and a wait of 30
	// days, it fails on day 129 and holds on day 130.
	text::add_condition_line_with_two_variables(s, contents, "col_invest_5", !(s.current_date < next), text::variable::x,
		int64_t(days), text::variable::y, text::substitution{next});
	uint8_t const level = c.colonization.level[mine];
	// Stage 1 has a flat cost. In other stages each level above 4 adds the extra guard cost, so
	// level 6 pays the influence cost plus two extras.
	float cost = stage == 1 ? defines.colonization_interest_cost : defines.colonization_influence_cost;
	if(stage != 1 && level > 4)
		cost += float(level - 4) * defines.colonization_extra_guard_cost;
	text::add_condition_line_with_variable(s, contents, "col_invest_6", free_points >= int32_t(cost), text::variable::x,
		int64_t(int32_t(cost)));
}

// Lists the state's colonisers and, where the player could still join, appends an invalid id. That
// extra row stands for the player, and the row classes below treat an invalid id as the offer to
// start.
std::vector<dcon::colonization_id> colonist_rows(sys::state const& s, dcon::state_definition_id d) {
	std::vector<dcon::colonization_id> rows;
	if(!d)
		return rows;
	auto const& c = s.container;
	bool player_colonises = false;
	for(auto k : c.colonization_of_state(d)) {
		rows.push_back(dcon::colonization_id(k));
		player_colonises = player_colonises || c.colonization.colonizer[k] == s.local_player_nation;
	}
	// A state without colonisers is never closed, whatever its stage. With two rivals at stage 1
	// the result has three rows; with four rivals, or with rivals at another stage, the player
	// gets no extra row.
	bool const closed = !rows.empty() && (c.state_definition.colonization_stage[d] != 1 || rows.size() >= 4);
	if(!player_colonises && !closed)
		rows.push_back(dcon::colonization_id{});
	return rows;
}

// Encodes one row of level places as numbers. A code of zero or more is a reached level drawn as
// an icon with that frame; a negative code is the invest button, whose frame is the code's bitwise
// complement. The complement rather than the negative is used so that frame 0 can be a button too,
// as -1.
std::vector<int8_t> colonist_level_codes(sys::state const& s, dcon::state_definition_id d, dcon::colonization_id r) {
	std::vector<int8_t> codes;
	if(!r) {
		codes.push_back(-1);
		return codes;
	}
	auto const& c = s.container;
	// In stage 3 each real row shows all five icons and no button, whatever its level.
	if(d && c.state_definition.colonization_stage[d] == 3) {
		for(int8_t i = 0; i < 5; ++i)
			codes.push_back(i);
		return codes;
	}
	int32_t const level = c.colonization.level[r];
	bool const mine = c.colonization.colonizer[r] == s.local_player_nation;
	// The player's icons stop at 4 to leave the fifth place for the button. At level 2 the player
	// gets 0, 1, -3; at level 7 the player gets 0 to 3 and -5, while a rival at level 7 gets 0 to
	// 4.
	int32_t const shown = std::min(level, mine ? 4 : 5);
	for(int32_t i = 0; i < shown; ++i)
		codes.push_back(int8_t(i));
	if(mine)
		codes.push_back(int8_t(~shown));
	return codes;
}

namespace {

// Panel parts ask their ancestors for the province at each use instead of storing it, so they
// follow a change of selection.
dcon::province_id province_of(sys::state& s, element* from) {
	return query_up<dcon::province_id>(s, from);
}

// Serves both for starting and for investing. One instance exists in every level entry and is
// shown only where the entry's code is negative.
class colony_invest_button : public button {
public:
	void on_update(sys::state& s) override {
		auto const d = state_of(s, province_of(s, parent));
		auto const player = s.local_player_nation;
		// Whether the player already colonises the state picks the test that applies; the click
		// posts the same command in both cases.
		disabled = !d || !player ||
			(provinces::is_colonizing(s, player, d) ? !provinces::can_invest_in_colony(s, player, d)
													 : !provinces::can_start_colony(s, player, d));
	}
	void button_action(sys::state& s) override {
		if(auto const p = province_of(s, parent))
			command::post::invest_in_colony(s, s.local_player_nation, p);
	}
	// The text depends on the date, the free points and the rivals' entries, which can all change
	// while the tooltip is open.
	tooltip_behavior tooltip_kind(sys::state&) override {
		return tooltip_behavior::rebuilt_after_updates;
	}
	void fill_tooltip(sys::state& s, int32_t, int32_t, text::multi_column_layout& contents) override {
		colony_invest_tooltip(s, contents, province_of(s, parent));
	}
};

// One place in a row's levels. It holds both an icon and an invest button, and the sign of the
// code decides which of them is visible.
class colonist_level_entry : public window {
public:
	int8_t code = 0;
	element* icon = nullptr;
	element* invest = nullptr;

	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = colonist_level_entry;
		static constexpr child_row<w> rows[] = {
			{"progress_icon", &kept_child<w, image, &w::icon>},
			{"progress_button", &kept_child<w, colony_invest_button, &w::invest>},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}
	message_result on_message(sys::state&, typed_payload& payload) override {
		if(auto const* fresh = payload.get<new_row_content<int8_t>>()) {
			code = fresh->item;
			return message_result::consumed;
		}
		return message_result::unseen;
	}
	void on_update(sys::state& s) override {
		bool const button_shown = code < 0;
		if(auto* b = dynamic_cast<image*>(invest)) {
			// The complement undoes the encoding of colonist_level_codes: code -3 gives frame 2.
			if(button_shown)
				b->frame = ~code;
			if(b->is_visible() != button_shown)
				b->set_visible(s, button_shown);
		}
		if(auto* i = dynamic_cast<image*>(icon)) {
			if(!button_shown)
				i->frame = code;
			// The icon's visibility has to be the opposite of the button's, so equality here means
			// that it must be switched.
			if(i->is_visible() == button_shown)
				i->set_visible(s, !button_shown);
		}
	}
};

class colonist_levels_box : public overlapping_box<int8_t, colonist_level_entry> {
public:
	std::string_view subelement_name(sys::state&) override {
		return "level_entry";
	}
	void update_subelement(sys::state& s, colonist_level_entry& sub, int8_t const& code) override {
		update_subelement_by_content(s, sub, code);
	}
	// Needs two answers from above: the row's colonisation entry and the panel's province. An
	// invalid entry, in the row that offers a start, yields the single code -1 and so just the
	// button.
	void on_update(sys::state& s) override {
		contents = colonist_level_codes(s, state_of(s, province_of(s, parent)),
			query_up<dcon::colonization_id>(s, parent));
		update_subelements(s);
	}
};

class colonist_progress_counter : public simple_text {
public:
	void on_update(sys::state& s) override {
		auto const r = query_up<dcon::colonization_id>(s, parent);
		int32_t const level = r ? s.container.colonization.level[r] : 0;
		// The places show at most five levels, so the count above 4 is written as a number: level
		// 6 reads "2". Level 4 and below, and the row that offers a start, leave the text empty.
		set_text(s, level > 4 ? std::to_string(level - 4) : std::string{});
	}
};

class colonist_item_window : public listbox_row<dcon::colonization_id> {
public:
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = colonist_item_window;
		static constexpr child_row<w> rows[] = {
			{"controller_flag", &child_of<w, nation_flag_button>},
			{"levels", &child_of<w, colonist_levels_box>},
			{"progress_counter", &child_of<w, colonist_progress_counter>},
		};
		static_assert(child_names_unique(rows));
		return make_child_from<w>(rows, *this, s, name, id);
	}
	message_result on_message(sys::state& s, typed_payload& payload) override {
		// The row that offers a start has no coloniser yet, so it answers with the player's
		// nation. Messages not answered here must still go to the base class.
		auto const colonizer = [&] {
			return identity_of(s, content ? s.container.colonization.colonizer[content] : s.local_player_nation);
		};
		if(answer(payload, colonizer))
			return message_result::consumed;
		return listbox_row<dcon::colonization_id>::on_message(s, payload);
	}
};

class colonist_listbox : public listbox<colonist_item_window, dcon::colonization_id> {
public:
	std::string_view row_definition_name() override {
		return "colonist_item";
	}
	void on_update(sys::state& s) override {
		items = colonist_rows(s, state_of(s, province_of(s, parent)));
		update_rows(s);
	}
};

class colonize_button : public button {
public:
	void on_update(sys::state& s) override {
		disabled = !command::can_finish_colonization(s, s.local_player_nation,
			command::colony_province_data{ province_of(s, parent) });
	}
	void button_action(sys::state& s) override {
		auto const p = province_of(s, parent);
		if(!p)
			return;
		command::post::finish_colonization(s, s.local_player_nation, p);
		auto& m = s.map_view;
		// Must come before the selection is cleared, since it reads the old selection to decide
		// whether anything changes. A change already pending is kept.
		m.selection_changed = m.selection_changed || bool(m.selected_province);
		m.selected_province = dcon::province_id{};
		set_selected_province(s, dcon::province_id{});
	}
};

class withdraw_colonization_button : public button {
public:
	// Leaving is possible only while the player has a stake in the state's race.
	void on_update(sys::state& s) override {
		auto const d = state_of(s, province_of(s, parent));
		disabled = !d || !provinces::is_colonizing(s, s.local_player_nation, d);
	}
	void button_action(sys::state& s) override {
		if(auto const p = province_of(s, parent))
			command::post::abandon_colony(s, s.local_player_nation, p);
	}
};

class colonization_temperature_bar : public progress_bar {
public:
	void on_update(sys::state& s) override {
		auto const d = state_of(s, province_of(s, parent));
		// The stored temperature runs on a scale of 100 and the bar on a scale of 1, so 25 fills a
		// quarter.
		progress = d ? s.container.state_definition.colonization_temperature[d] / 100.0f : 0.0f;
	}
};

class province_colony_window : public window {
public:
	simple_text* population = nullptr;
	element* culture_chart = nullptr;

	// Names are tried in order: the goods icon, the rally point children, then the table. A null
	// result from the rally point maker passes the name on to the table.
	owned_element make_child(sys::state& s, std::string_view name, element_definition_id id) override {
		using w = province_colony_window;
		static constexpr child_row<w> rows[] = {
			{"total_population", &kept_child<w, simple_text_element, &w::population>},
			{"colonize_button", &child_of<w, colonize_button>},
			{"withdraw_button", &child_of<w, withdraw_colonization_button>},
			{"colonist_list", &child_of<w, colonist_listbox>},
			{"crisis_temperature", &child_of<w, colonization_temperature_bar>},
			{"culture_chart", &kept_child<w, province_culture_piechart, &w::culture_chart>},
		};
		static_assert(child_names_unique(rows));
		// The goods icon is made as on every province panel.
		if(name == "goods_type")
			return make_province_element(s, name, id);
		if(auto made = make_rally_point_child(s, name, id))
			return made;
		return make_child_from<w>(rows, *this, s, name, id);
	}
	// Hides the panel when no province is selected or the province has an owner, and leaves its
	// contents untouched then. Otherwise the contents are brought up to date before the window is
	// shown, so that old figures don't appear.
	void on_update(sys::state& s) override {
		auto const p = province_of(s, parent);
		if(!p || s.container.province_ownership.nation[p]) {
			if(is_visible())
				set_visible(s, false);
			return;
		}
		if(population) {
			auto const& d = s.container.province.demographics;
			// The key count is tested first because the demographics may not hold the total key
			// yet; the population then counts as zero.
			float const total = d.key_count() > uint32_t(demographics::total) ? d.get(p, demographics::key(demographics::total)) : 0.0f;
			// Converting a float outside the range of int64_t is undefined, so totals of 9.0e18 or
			// more are shown as 0. NaN fails the first comparison and also gives 0.
			population->set_text(s, text::format_large_number(total > 0.0f && total < 9.0e18f ? int64_t(total) : 0));
		}
		if(culture_chart)
			culture_chart->on_update(s);
		if(!is_visible())
			set_visible(s, true);
	}
};

} // namespace

// The window class is local to this file, so other code creates the panel through this function.
owned_element make_province_colony_panel(sys::state& s, element_definition_id id) {
	return make_element<province_colony_window>(s, id);
}

} // namespace ui
