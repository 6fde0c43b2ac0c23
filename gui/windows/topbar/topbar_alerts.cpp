// The top bar's country alerts: factories being built, closed factories, unemployed factory workers
// and elections.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gamerules/provinces/provinces.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/formats.hpp"
#include "gamerules/rebels/rebels.hpp"
#include "graphics/sound.hpp"
#include "gui/frame/selection.hpp"
#include "gui/templates/nan_last_order.hpp"
#include "mapview/map_view.hpp"
#include "queries/province_kinds.hpp"
#include "core/map_state.hpp"
#include "text/names.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/politics/politics_messages.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "queries/demographics.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"
#include "gui/elements/diplomacy_selection.hpp"

namespace ui {

using namespace topbar_lookups;

namespace {

// Shared by the alerts here that have a tooltip but no click action. Only the tooltip probe is
// consumed; each other probe is reported as unseen, so the alert does not claim clicks or the
// wheel.
message_result tooltip_only(mouse_probe probe) {
	return probe == mouse_probe::tooltip ? message_result::consumed : message_result::unseen;
}
void end_line(sys::state& state, text::multi_column_layout& contents, text::layout_box& box) {
	text::add_line_break_to_box(state, contents, box);
}
// The id itself is tested first, so the container is asked only about a non-empty id.
bool valid_state(sys::state const& state, dcon::state_instance_id s) noexcept {
	return s && state.container.state_instance_is_valid(s);
}
// Goes from the state instance to its definition and then to the name. An invalid state or one
// without a definition gives the empty key, which the caller tests before writing.
dcon::text_key state_name(sys::state const& state, dcon::state_instance_id s) {
	auto const d = valid_state(state, s) ? state.container.state_instance.definition[s] : dcon::state_definition_id{};
	return d ? state.container.state_definition.name[d] : dcon::text_key{};
}

} // namespace

// ---- Factories under construction

int32_t topbar_building_factories_alert::frame_of(sys::state& state, dcon::nation_id n) {
	// Frame 0 means the alert has something to report, 1 that it has not. The nation is checked
	// before its constructions are looked up.
	return valid(state, n) && !state.container.state_building_construction_of_nation(n).empty() ? 0 : 1;
}
message_result topbar_building_factories_alert::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return tooltip_only(probe);
}
tooltip_behavior topbar_building_factories_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_building_factories_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	auto& c = state.container;
	auto box = text::open_layout_box(contents, 0);
	// This repeats the emptiness test of frame_of, so heading and icon agree for the same nation.
	// An empty nation id takes this branch before any lookup with it.
	if(!n || c.state_building_construction_of_nation(n).empty()) {
		text::add_key_name_text_to_box(state, contents, box, "countryalert_no_isbuildingfactories");
	} else {
		text::add_key_name_text_to_box(state, contents, box, "countryalert_isbuildingfactories");
		for(auto sc : c.state_building_construction_of_nation(n)) {
			// The break goes before each entry, not after it. The heading is thereby closed off
			// and the last entry leaves no blank line behind.
			end_line(state, contents, box);
			// A construction whose state has no name to give still gets its line, with the space
			// and the factory type.
			if(auto const name = state_name(state, c.state_building_construction.state[sc]))
				text::add_key_text_to_box(state, contents, box, name);
			text::add_space_to_box(state, contents, box);
			if(auto const type = c.state_building_construction.type[sc])
				text::add_key_text_to_box(state, contents, box, c.factory_type.name[type]);
		}
	}
	contents.close_box(box);
}

// ---- Closed factories

int32_t topbar_closed_factories_alert::frame_of(sys::state& state, dcon::nation_id n) {
	return valid(state, n) && economy::nation_has_closed_factories(state, n) ? 0 : 1;
}
message_result topbar_closed_factories_alert::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return tooltip_only(probe);
}
tooltip_behavior topbar_closed_factories_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_closed_factories_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	auto& c = state.container;
	auto box = text::open_layout_box(contents, 0);
	// The same test picks the icon's frame. The box has to be closed on this early return as well
	// as at the end.
	if(!n || !economy::nation_has_closed_factories(state, n)) {
		text::add_key_name_text_to_box(state, contents, box, "remove_countryalert_no_hasclosedfactories");
		contents.close_box(box);
		return;
	}
	text::add_key_name_text_to_box(state, contents, box, "remove_countryalert_hasclosedfactories");
	end_line(state, contents, box);
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		auto const definition = c.state_instance.definition[s];
		// Without a definition there is no province membership to walk and no region name to
		// write.
		if(!definition)
			continue;
		// The region's name is held back until its first closed factory turns up, so regions
		// without one leave no heading.
		bool heading = false;
		// Every province of the region, whoever owns it.
		for(auto member : c.abstract_state_membership_of_state(definition)) {
			for(auto located : c.factory_location_of_province(dcon::province_id(member))) {
				auto const f = dcon::factory_id(located);
				// A factory counts as closed below a production scale of 0.05: 0.04 is listed,
				// 0.05 is not. Written as a negated "less than", the test also passes over a NaN
				// scale.
				if(!(c.factory.production_scale[f] < 0.05f))
					continue;
				if(!heading) {
					heading = true;
					text::add_substitution_to_box(state, contents, box, c.state_definition.name[definition], text::text_colour::yellow);
					end_line(state, contents, box);
				}
				text::add_unparsed_text_to_box(state, contents, box, " - ", text::text_colour::white, {});
				if(auto const type = c.factory.building_type[f])
					text::add_substitution_to_box(state, contents, box, c.factory_type.name[type], text::text_colour::yellow);
				end_line(state, contents, box);
			}
		}
	}
	contents.close_box(box);
}

// ---- Unemployed factory workers

std::vector<unemployment_entry> unemployment_entries(sys::state const& state, dcon::nation_id n) {
	// Collects at most one entry per owned state and factory worker type. The icon and the tooltip
	// both read this list, so they use the same threshold. An invalid nation gives an empty list.
	std::vector<unemployment_entry> out;
	if(!valid(state, n))
		return out;
	auto const& c = state.container;
	dcon::pop_type_id const types[] = {state.culture_definitions.primary_factory_worker,
		state.culture_definitions.secondary_factory_worker};
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		for(auto const t : types) {
			// Either worker type may be unset, and an index beyond the pop types must not reach
			// the demographics keys.
			if(!t || uint32_t(t.index()) >= c.pop_type_size())
				continue;
			float const size = c.state_instance.demographics.get(s, demographics::to_key(state, t));
			// Unemployed is the type's headcount less its employed count. With 1000 workers and
			// 750 employed, this gives 250 and a fraction of 0.25.
			float const unemployed = size - c.state_instance.demographics.get(s, demographics::to_employment_key(state, t));
			// Less than one whole person is dropped, so no line can show a count of 0; a NaN
			// difference fails the comparison and is dropped too. The fraction is divided only
			// when the size is above zero.
			if(unemployed >= 1.0f)
				out.push_back(unemployment_entry{unemployed, size > 0.0f ? unemployed / size : 0.0f, s, t});
		}
	}
	return out;
}

void topbar_unemployment_alert::on_update(sys::state& state) {
	// The whole list is built just to learn whether it is empty; frame 0 is the lit state, as in
	// the other alerts.
	frame = unemployment_entries(state, shown_nation(state, *this)).empty() ? 1 : 0;
}
message_result topbar_unemployment_alert::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return tooltip_only(probe);
}
tooltip_behavior topbar_unemployment_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_unemployment_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto entries = unemployment_entries(state, shown_nation(state, *this));
	if(entries.empty()) {
		text::add_key_name_line(state, contents, "countryalert_no_hasunemployedworkers");
		return;
	}
	text::add_key_name_line(state, contents, "remove_countryalert_hasunemployedworkers");
	// The sum covers all entries. The loop below takes off each one it shows, which leaves the
	// workers for the closing "more" line.
	float total = 0.0f;
	for(auto const& e : entries)
		total += e.unemployed;
	// Largest first; among equals the higher state, then the higher pop type. A NaN count goes last.
	std::stable_sort(entries.begin(), entries.end(), [](unemployment_entry const& a, unemployment_entry const& b) {
		// A non-zero result settles the order, negative meaning that a goes first: 300 comes
		// before 200. Only a tie reaches the next test, where two entries of 300 in states 3 and 7
		// put state 7 first.
		if(auto const o = nan_last_compare(a.unemployed, b.unemployed, true))
			return o < 0;
		// Two NaN counts keep their order.
		return !std::isnan(a.unemployed) && std::tuple(a.state.index(), a.type.index()) > std::tuple(b.state.index(), b.type.index());
	});
	// The tooltip lists ten entries at most; the rest are only summed up.
	size_t const shown = std::min(entries.size(), size_t(10));
	for(size_t i = 0; i < shown; ++i) {
		auto const& e = entries[i];
		text::substitution_map map;
		// The cast cuts the fraction of a person off: 250.9 is shown as 250.
		map.add(text::variable::num, int64_t(e.unemployed));
		map.add(text::variable::type, state.container.pop_type.name[e.type]);
		map.add(text::variable::state, e.state);
		map.add(text::variable::perc, text::percentage_one_place{e.fraction});
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "topbar_unemployed_pop", map);
		contents.close_box(box);
		// For example, twelve entries of 100 start at 1200, and the ten shown take off 1000, so
		// 200 goes into the last line.
		total -= e.unemployed;
	}
	if(total > 0.0f) {
		text::substitution_map map;
		// The clamp keeps the conversion to int32_t defined: 2.0e9 lies below the type's maximum
		// of 2147483647.
		map.add(text::variable::x, text::int_wholenum{int32_t(std::clamp(total, 0.0f, 2.0e9f))});
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "topbar_more_unemployed", map);
		contents.close_box(box);
	}
}

// ---- Elections

namespace {
// An election runs while its end date is set and still ahead. On the end date itself the
// comparison is already false.
bool in_election(sys::state const& state, dcon::nation_id n) {
	auto const ends = state.container.nation.election_ends[n];
	return ends && state.current_date.to_raw_value() < ends.to_raw_value();
}
} // namespace

int32_t topbar_election_alert::frame_of(sys::state& state, dcon::nation_id n) {
	return valid(state, n) && in_election(state, n) ? 0 : 1;
}
message_result topbar_election_alert::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return tooltip_only(probe);
}
tooltip_behavior topbar_election_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_election_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	auto const& c = state.container;
	// An empty nation gives an empty government type. The index is then checked against the number
	// of types before the has_elections flag is read.
	auto const government = n ? c.nation.government_type[n] : dcon::government_type_id{};
	bool const elections = government && uint32_t(government.index()) < c.government_type_size() &&
			c.government_type.has_elections.get(government);
	auto box = text::open_layout_box(contents, 0);
	// The order of the cases matters: a government without elections is answered first, whatever
	// end date the nation holds. The later cases are reached only with a non-empty nation, because
	// elections cannot be true without one.
	if(!elections) {
		text::add_key_name_text_to_box(state, contents, box, "term_for_life");
	} else if(in_election(state, n)) {
		text::substitution_map map;
		map.add(text::variable::date, c.nation.election_ends[n]);
		text::add_key_name_text_to_box(state, contents, box, "countryalert_isinelection", map);
	} else {
		text::add_key_name_text_to_box(state, contents, box, "countryalert_no_isinelection");
	}
	contents.close_box(box);
}

} // namespace ui

// ---- Great-power status, influence, crisis

namespace ui {

namespace {
int32_t great_nations_count(sys::state const& state) noexcept {
	return int32_t(state.defines.great_nations_count);
}
// The great power flag can outlast the rank that earned it, and this is the state being tested.
// With a count of 8, a flagged nation at rank 9 is losing its status, while one at rank 8 is not.
bool losing_status(sys::state const& state, dcon::nation_id n) {
	auto const& c = state.container.nation;
	return c.is_great_power.get(n) && int32_t(c.rank[n]) > great_nations_count(state);
}
} // namespace

int32_t topbar_losing_gp_alert::frame_of(sys::state& state, dcon::nation_id n) {
	return valid(state, n) && losing_status(state, n) ? 0 : 1;
}
message_result topbar_losing_gp_alert::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return tooltip_only(probe);
}
tooltip_behavior topbar_losing_gp_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_losing_gp_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const p = state.local_player_nation;
	// The tooltip narrows down in three steps: not a great power, a great power whose rank is
	// still within the count, and last the one about to drop out.
	if(!valid(state, p) || !state.container.nation.is_great_power.get(p)) {
		text::add_key_name_line(state, contents, "countryalert_no_gpstatus");
		return;
	}
	if(!losing_status(state, p)) {
		text::add_key_name_line(state, contents, "countryalert_no_loosinggpstatus");
		return;
	}
	text::add_key_name_line(state, contents, "we_are_losing_gp_status");
	text::substitution_map map;
	map.add(text::variable::x, int64_t(great_nations_count(state)));
	// The deadline is the nation's last_greatness plus greatness_days, taken from its own entry
	// among the great powers. If no entry matches, the date variable is not added to the map.
	for(auto const& g : state.great_powers) {
		if(g.nation == p) {
			map.add(text::variable::date, g.last_greatness + int32_t(state.defines.greatness_days));
			break;
		}
	}
	auto box = text::open_layout_box(contents, 0);
	text::add_key_name_text_to_box(state, contents, box, "bramo_gp_status_regain_expiration", map);
	contents.close_box(box);
}

// Tells whether the relationship has enough influence for at least one of three actions: raising
// opinion, adding to the sphere or removing from it. Influence equal to the cost is enough. The
// icon, the button and the tooltip all depend on this test, so a change here moves them together.
bool influence_action_open(sys::state const& state, dcon::gp_relationship_id r) noexcept {
	auto const& c = state.container;
	uint8_t const status = c.gp_relationship.status[r];
	// The top bit of the status closes all actions, however much influence there is. The low three
	// bits hold the level compared below, so they must be masked out first.
	if((status & 0x80) != 0)
		return false;
	uint8_t const level = status & 0x07;
	float const influence = c.gp_relationship.influence[r];
	auto const target = c.gp_relationship.influence_target[r];
	// A relationship without a target is treated like a target in no sphere, which avoids a lookup
	// with an empty id.
	auto const sphere = target ? c.nation.in_sphere_of[target] : dcon::nation_id{};
	auto const& d = state.defines;
	// Levels 4 and 5 rule out this action only; the two sphere tests below still apply to them.
	if(influence >= float(d.increaseopinion_influence_cost) && level != 4 && level != 5)
		return true;
	if(!sphere && influence >= float(d.addtosphere_influence_cost))
		return true;
	// Removal needs a target that is in some sphere, level 4 and the cost in hand. This test and
	// the one for adding exclude each other, since one wants a sphere leader and the other none.
	return sphere && level == 4 && influence >= float(d.removefromsphere_influence_cost);
}

// Gives the targets in relationship order, which is the order the button visits them and the
// tooltip lists them. A nation that is not a great power gets an empty list.
std::vector<dcon::nation_id> influence_targets(sys::state const& state, dcon::nation_id n) {
	std::vector<dcon::nation_id> out;
	if(!valid(state, n) || !state.container.nation.is_great_power.get(n))
		return out;
	for(auto r : state.container.gp_relationship_of_great_power(n))
		if(influence_action_open(state, r))
			out.push_back(state.container.gp_relationship.influence_target[r]);
	return out;
}

namespace {
// A faction without active regiments does not count, and the search stops at the first that has
// some.
bool has_active_rebels(sys::state const& state, dcon::nation_id m) {
	for(auto f : state.container.rebellion_within_of_ruler(m))
		if(rebel::get_faction_active_regiments(state, dcon::rebel_faction_id(f)) > 0)
			return true;
	return false;
}
// Goes through all nation slots, skips the unused ones and calls f for each sphere member with
// active rebels. The nation n must not be empty, or nations in no sphere would match it; both
// callers return early in that case. The callback cannot stop the walk.
template<typename F>
void for_each_rebel_sphere_member(sys::state const& state, dcon::nation_id n, F&& f) {
	auto const& c = state.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const m = dcon::nation_id::from_index(i);
		if(c.nation_is_valid(m) && c.nation.in_sphere_of[m] == n && has_active_rebels(state, m))
			f(m);
	}
}
} // namespace

void topbar_influence_alert::on_update(sys::state& state) {
	auto const n = shown_nation(state, *this);
	// Frame 1 is the quiet state and stays when there is no nation. An open influence action gives
	// 0 and wins over rebels in the sphere, which give 2.
	frame = 1;
	if(!n)
		return;
	for(auto r : state.container.gp_relationship_of_great_power(n)) {
		if(influence_action_open(state, r)) {
			frame = 0;
			// Returning here also spares the walk over all nations below.
			return;
		}
	}
	bool rebels = false;
	for_each_rebel_sphere_member(state, n, [&](dcon::nation_id) { rebels = true; });
	if(rebels)
		frame = 2;
}

// Each click opens diplomacy on the next target not yet visited. With targets A and B, the first
// click shows A and the second B. The third finds both visited, clears the list and opens the
// window with no nation chosen, and the fourth starts again at A.
void topbar_influence_alert::button_action(sys::state& state) {
	auto const targets = influence_targets(state, shown_nation(state, *this));
	for(auto const t : targets) {
		if(std::find(visited.begin(), visited.end(), t) == visited.end()) {
			visited.push_back(t);
			(void)open_window_with(state, window_id::diplomacy, diplomacy_select_nation{t});
			return;
		}
	}
	// This is also reached when there are no targets at all, so the button still opens the window.
	visited.clear();
	(void)open_window(state, window_id::diplomacy);
}
tooltip_behavior topbar_influence_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_influence_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n || !state.container.nation.is_great_power.get(n)) {
		text::add_key_name_line(state, contents, "countryalert_no_gpstatus");
		return;
	}
	// Each flag serves twice: it holds its heading back until the first nation is found, and at
	// the end both together tell whether the fallback line is needed.
	bool wrote = false;
	for(auto const t : influence_targets(state, n)) {
		if(!wrote)
			text::add_key_name_line(state, contents, "countryalert_canincreaseopinion");
		wrote = true;
		text::add_nation_flag_and_name_line(state, t, contents);
	}
	bool rebels = false;
	for_each_rebel_sphere_member(state, n, [&](dcon::nation_id m) {
		if(!rebels)
			text::add_key_name_line(state, contents, "a_alert_reb");
		rebels = true;
		text::add_nation_flag_and_name_line(state, m, contents);
	});
	if(!wrote && !rebels)
		text::add_key_name_line(state, contents, "bramo_ca_cant_influence");
}

int32_t topbar_crisis_alert::frame_of(sys::state& state, dcon::nation_id) {
	// The crisis is one shared state, so the nation plays no part. Frame 2 means no crisis and 1 a
	// temperature above 0.8; exactly 0.8 still gives 0.
	auto const& crisis = state.crisis_state;
	if(crisis.type == 0)
		return 2;
	return crisis.temperature > 0.8f ? 1 : 0;
}
message_result topbar_crisis_alert::test_mouse(sys::state&, int32_t, int32_t, mouse_probe probe) {
	return tooltip_only(probe);
}
tooltip_behavior topbar_crisis_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_crisis_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const& crisis = state.crisis_state;
	// The variables are filled in once, because key_box passes the same map with each key.
	text::substitution_map map;
	map.add(text::variable::temperature, text::fp_two_places{crisis.temperature});
	map.add(text::variable::attacker, crisis.primary_attacker);
	map.add(text::variable::defender, crisis.primary_defender);
	map.add(text::variable::date, crisis.last_crisis_end_date);
	map.add(text::variable::time, int64_t(state.defines.crisis_cooldown_months));
	auto key_box = [&](std::string_view key) {
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, key, map);
		contents.close_box(box);
	};
	// The phase is the index into this table, so the keys must stay in phase order. A phase past
	// the last entry writes no line.
	static constexpr std::string_view phase_keys[] = {"bramo_crisis_inactive", "bramo_crisis_finding_attacker",
		"bramo_crisis_finding_defender", "bramo_crisis_heating_up"};
	if(crisis.phase < std::size(phase_keys))
		key_box(phase_keys[crisis.phase]);
	// Participants are listed only in the last phase of the table. The three conditions below
	// split them without overlap: backers of the attacker, other committed nations, and those
	// merely interested. The headings are written even when their group is empty.
	if(crisis.phase == 3) {
		// The list ends at the first entry without a nation.
		auto names = [&](auto&& wanted) {
			for(auto const& p : crisis.participants) {
				if(!p.id)
					break;
				// An id that is set but no longer valid is only skipped; the walk goes on to the
				// next participant.
				if(valid(state, p.id) && wanted(p))
					text::add_line(state, contents, text::get_name(state, p.id));
			}
		};
		text::add_key_name_line(state, contents, "bramo_crisis_par_1");
		names([](auto const& p) { return !p.merely_interested && p.supports_attacker; });
		text::add_key_name_line(state, contents, "bramo_crisis_par_2");
		names([](auto const& p) { return !p.merely_interested && !p.supports_attacker; });
		text::add_key_name_line(state, contents, "bramo_crisis_par_3");
		names([](auto const& p) { return p.merely_interested != 0; });
	}
	if(crisis.last_crisis_end_date)
		key_box("bramo_last_crisis");
}

} // namespace ui

// ---- Colonies

namespace ui {

namespace {

// Compares the colonization with all those in the same region. Its own entry is among them but
// cannot exceed itself, and an equal level is not ahead.
bool rival_ahead(sys::state const& state, dcon::colonization_id r) {
	auto const& c = state.container;
	auto const level = c.colonization.level[r];
	for(auto other : c.colonization_of_state(c.colonization.state[r]))
		if(c.colonization.level[other] > level)
			return true;
	return false;
}
// Counts instead of stopping at the first, since the tooltip writes one line per rival. An own
// level of 2 against 2, 3 and 4 gives 2.
int32_t rivals_ahead(sys::state const& state, dcon::colonization_id r) {
	auto const& c = state.container;
	auto const level = c.colonization.level[r];
	int32_t count = 0;
	for(auto other : c.colonization_of_state(c.colonization.state[r]))
		if(c.colonization.level[other] > level)
			++count;
	return count;
}
// Gives the map a province to show for a region that has no state instance to take a capital from.
// The result is empty when each member province has an owner.
dcon::province_id first_unowned(sys::state const& state, dcon::state_definition_id d) {
	auto const& c = state.container;
	for(auto member : c.abstract_state_membership_of_state(d)) {
		auto const p = dcon::province_id(member);
		if(!c.province_ownership.nation[p])
			return p;
	}
	return {};
}
template<typename F>
void for_each_upgradable_state(sys::state const& state, dcon::nation_id n, F&& f) {
	for(auto ownership : state.container.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		if(provinces::can_upgrade_colony_to_state(state, s))
			f(s);
	}
}
// Tests all region definitions in the game, not just those near the nation, so it costs more than
// walking owned states.
template<typename F>
void for_each_startable_region(sys::state const& state, dcon::nation_id n, F&& f) {
	auto const& c = state.container;
	for(uint32_t i = 0; i < c.state_definition_size(); ++i) {
		auto const d = dcon::state_definition_id::from_index(i);
		if(provinces::can_start_colony(state, n, d))
			f(d);
	}
}

} // namespace

// Builds the stops for the button: capitals of colonies that can become states, then regions where
// a colony can be started, then the nation's own running colonizations. The tooltip writes its
// lines in this same order.
std::vector<dcon::province_id> colonial_alert_provinces(sys::state const& state, dcon::nation_id n) {
	std::vector<dcon::province_id> out;
	if(!valid(state, n))
		return out;
	auto const& c = state.container;
	for_each_upgradable_state(state, n, [&](dcon::state_instance_id s) { out.push_back(c.state_instance.capital[s]); });
	for_each_startable_region(state, n, [&](dcon::state_definition_id d) {
		if(auto const p = first_unowned(state, d))
			out.push_back(p);
	});
	for(auto r : c.colonization_of_colonizer(n)) {
		auto const d = c.colonization.state[r];
		// One reason is enough: the region is at stage 3, an investment is possible or a rival is
		// ahead. The region is added once even if several hold.
		if(c.state_definition.colonization_stage[d] == 3 || provinces::can_invest_in_colony(state, n, d) || rival_ahead(state, r))
			out.push_back(first_unowned(state, d));
	}
	return out;
}

int32_t topbar_colonial_alert::frame_of(sys::state& state, dcon::nation_id n) {
	if(!valid(state, n))
		return 2;
	auto const& c = state.container;
	// First looks for something the nation can do. The scan over all regions is skipped when an
	// upgradable colony has already settled the answer.
	bool open = false;
	for_each_upgradable_state(state, n, [&](dcon::state_instance_id) { open = true; });
	if(!open)
		for_each_startable_region(state, n, [&](dcon::state_definition_id) { open = true; });
	bool behind = false;
	for(auto r : c.colonization_of_colonizer(n)) {
		auto const d = c.colonization.state[r];
		// Within one region the chance to act hides the rival: being behind counts only where the
		// nation can neither finish nor invest.
		if(c.state_definition.colonization_stage[d] == 3 || provinces::can_invest_in_colony(state, n, d))
			open = true;
		else if(rival_ahead(state, r))
			behind = true;
	}
	// Chances win across regions too. An investment open in one region and a rival ahead in
	// another give 0; the rival alone gives 1, and neither gives 2.
	return open ? 0 : behind ? 1 : 2;
}

void topbar_colonial_alert::button_action(sys::state& state) {
	auto const list = colonial_alert_provinces(state, shown_nation(state, *this));
	if(list.empty())
		return;
	// The index is kept between clicks and moved on before use, while the list is rebuilt each
	// time and may have shrunk. Any index past the end wraps to 0: with three entries, 2 becomes 3
	// and then 0.
	++click_index;
	if(click_index >= list.size())
		click_index = 0;
	auto const p = list[click_index];
	// The list can hold an empty id, from a running colonization whose region has no unowned
	// province left. Such a stop moves neither the selection nor the map.
	if(!p || !provinces::is_land(state, p))
		return;
	float const volume = sound::interface_volume(state);
	if(volume > 0.0f)
		if(auto* set = sound::get_sound_set(state))
			sound::play_ui_sound(state, set->alt_click_sound, volume);
	auto& map = state.map_view;
	// The comparison must come before the assignment below; afterwards the two would be equal and
	// no change would be noticed.
	map.selection_changed = map.selected_province != p;
	map.selected_province = p;
	set_selected_province(state, p);
	// The zoom is only ever raised to 8; a closer view stays as it is.
	if(map.zoom < 8.0f)
		map.zoom = 8.0f;
	map::center_map_on_province(state, p);
}

tooltip_behavior topbar_colonial_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_colonial_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	bool wrote = false;
	// The region argument takes a state instance as well as a state definition, as the calls below
	// need. Setting wrote here keeps the fallback line in step with what was written.
	auto line = [&](std::string_view key, text::substitution region) {
		text::add_line_with_variable(state, contents, key, text::variable::region, region);
		wrote = true;
	};
	if(n) {
		auto const& c = state.container;
		for_each_upgradable_state(state, n, [&](dcon::state_instance_id s) { line("countryalert_colonialgood_state", s); });
		for_each_startable_region(state, n, [&](dcon::state_definition_id d) { line("bramo_countryalert_colonialgood_start", d); });
		for(auto r : c.colonization_of_colonizer(n)) {
			auto const d = c.colonization.state[r];
			if(c.state_definition.colonization_stage[d] == 3)
				line("countryalert_colonialgood_colony", d);
			else if(provinces::can_invest_in_colony(state, n, d))
				line("countryalert_colonialgood_invest", d);
			// Stands outside the choice above, so an invest line and rival lines can appear for
			// the same region. Two rivals ahead write the line twice.
			for(int32_t i = rivals_ahead(state, r); i > 0; --i)
				line("countryalert_colonialbad_influence", d);
		}
	}
	if(!wrote)
		text::add_key_name_line(state, contents, "countryalert_no_colonial");
}

} // namespace ui

// ---- Reforms, decisions, rebels

namespace ui {

int32_t topbar_reforms_alert::frame_of(sys::state& state, dcon::nation_id n) {
	return valid(state, n) && nations::has_reform_available(state, n) ? 0 : 1;
}
void topbar_reforms_alert::button_action(sys::state& state) {
	(void)open_window_with(state, window_id::politics, politics_tab_change{politics_tab::reforms}, window_toggles);
}
tooltip_behavior topbar_reforms_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_reforms_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	auto box = text::open_layout_box(contents, 0);
	if(!n || !nations::has_reform_available(state, n)) {
		text::add_key_name_text_to_box(state, contents, box, "countryalert_no_candoreforms");
		contents.close_box(box);
		return;
	}
	text::add_key_name_text_to_box(state, contents, box, "countryalert_candoreforms");
	text::add_blank_line(state, contents, box);
	auto const& c = state.container;
	auto const last = c.nation.last_issue_or_reform_change[n];
	// The wait is given in months of 30 days: a delay of 6 makes the date 180 days after the last
	// change. The sum is done in 64 bits before it becomes a date again.
	auto const ready = sys::date(uint32_t(int64_t(last.to_raw_value()) +
			int64_t(float(state.defines.min_delay_between_reforms) * 30.0f)));
	// While the wait lasts, only the heading is shown and no options. A nation with no recorded
	// change has no wait.
	if(last && state.current_date.to_raw_value() < ready.to_raw_value()) {
		contents.close_box(box);
		return;
	}
	auto option_line = [&](dcon::text_key parent, dcon::text_key option) {
		text::add_key_text_to_box(state, contents, box, parent);
		text::add_unparsed_text_to_box(state, contents, box, ": ", text::text_colour::white, {});
		text::add_key_text_to_box(state, contents, box, option);
		text::add_line_break_to_box(state, contents, box);
	};
	auto const& cd = state.culture_definitions;
	// Civilized nations are offered political and social issues, the others military and economic
	// reforms. The two sides use different id types, hence two loops of the same shape, each
	// taking its rule as a function pointer.
	if(c.nation.is_civilized.get(n)) {
		auto issues = [&](std::vector<dcon::issue_id> const& list, bool (*can)(sys::state const&, dcon::nation_id, dcon::issue_option_id)) {
			for(auto const i : list)
				for(auto const o : c.issue.options[i])
					if(o && can(state, n, o))
						option_line(c.issue.name[c.issue_option.parent_issue[o]], c.issue_option.name[o]);
		};
		issues(cd.political_issues, &politics::can_enact_political_reform);
		issues(cd.social_issues, &politics::can_enact_social_reform);
	} else {
		auto reforms = [&](std::vector<dcon::reform_id> const& list, bool (*can)(sys::state const&, dcon::nation_id, dcon::reform_option_id)) {
			for(auto const r : list)
				for(auto const o : c.reform.options[r])
					if(o && can(state, n, o))
						option_line(c.reform.name[c.reform_option.parent_reform[o]], c.reform_option.name[o]);
		};
		reforms(cd.military_issues, &politics::can_enact_military_reform);
		reforms(cd.economic_issues, &politics::can_enact_economic_reform);
	}
	contents.close_box(box);
}

int32_t topbar_decisions_alert::frame_of(sys::state& state, dcon::nation_id n) {
	return valid(state, n) && nations::has_decision_available(state, n) ? 0 : 1;
}
void topbar_decisions_alert::button_action(sys::state& state) {
	(void)open_window_with(state, window_id::politics, politics_tab_change{politics_tab::decisions}, window_toggles);
}
tooltip_behavior topbar_decisions_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_decisions_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = shown_nation(state, *this);
	if(!n || !nations::has_decision_available(state, n)) {
		text::add_key_name_line(state, contents, "countryalert_no_candodecisions");
		return;
	}
	text::add_key_name_line(state, contents, "countryalert_candodecisions");
	auto const& c = state.container;
	// As the command that takes a decision evaluates it: the nation in the primary and this slots.
	int32_t const slot = n.index();
	for(uint32_t i = 0; i < c.decision_size(); ++i) {
		auto const d = dcon::decision_id::from_index(int32_t(i));
		// Hidden notifications are left out only for the player's own nation; for any other nation
		// shown, the setting is ignored.
		if(n == state.local_player_nation && c.decision.hide_notification.get(d))
			continue;
		// A missing condition counts as fulfilled. Both potential and allow must hold before the
		// decision is listed.
		auto const potential = c.decision.potential[d];
		if(potential && !trigger::evaluate(state, potential, slot, slot, -1))
			continue;
		auto const allow = c.decision.allow[d];
		if(allow && !trigger::evaluate(state, allow, slot, slot, -1))
			continue;
		auto box = text::open_layout_box(contents, 0);
		text::add_key_text_to_box(state, contents, box, c.decision.name[d]);
		contents.close_box(box);
	}
}

namespace {
// The icon and the tooltip share this walk and so the same threshold. Organization is a fraction,
// so 0.01 is one percent, and a faction exactly at it is included.
template<typename F>
void for_each_organised_faction(sys::state const& state, dcon::nation_id n, F&& f) {
	for(auto within : state.container.rebellion_within_of_ruler(n)) {
		auto const faction = dcon::rebel_faction_id(within);
		if(state.container.rebel_faction.organization[faction] >= 0.01f)
			f(faction);
	}
}
} // namespace

void topbar_rebels_alert::on_update(sys::state& state) {
	// Starts as quiet, and one organised faction is enough to switch to 0.
	frame = 1;
	auto const n = state.local_player_nation;
	if(valid(state, n))
		for_each_organised_faction(state, n, [&](dcon::rebel_faction_id) { frame = 0; });
}
void topbar_rebels_alert::button_action(sys::state& state) {
	(void)open_window_with(state, window_id::politics, politics_tab_change{politics_tab::movements}, window_toggles);
}
tooltip_behavior topbar_rebels_alert::tooltip_kind(sys::state&) {
	return tooltip_behavior::rebuilt_after_updates;
}
void topbar_rebels_alert::fill_tooltip(sys::state& state, int32_t, int32_t, text::multi_column_layout& contents) {
	auto const n = state.local_player_nation;
	if(!valid(state, n))
		return;
	// The heading waits for the first faction, so a nation with no organised one gets no text at
	// all.
	bool first = true;
	for_each_organised_faction(state, n, [&](dcon::rebel_faction_id f) {
		if(first) {
			text::add_key_name_line(state, contents, "countryalert_haverebels");
			text::add_line_break_to_layout(state, contents);
			first = false;
		}
		// The name and strength are kept in locals because the call below takes them as string
		// views.
		auto const name = rebel::rebel_name(state, f);
		auto const strength = text::format_large_number(state.container.rebel_faction.possible_regiments[f]);
		text::add_line_with_three_variables(state, contents, "topbar_faction", text::variable::name, std::string_view(name),
				text::variable::strength, std::string_view(strength), text::variable::org,
				text::percentage{state.container.rebel_faction.organization[f]});
	});
}

} // namespace ui
