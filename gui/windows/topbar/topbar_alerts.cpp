// The top bar's country alerts: factories being built, closed factories, unemployed factory workers
// and elections.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/economy/production.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/windows/topbar/topbar_window.hpp"
#include "queries/demographics.hpp"
#include "text/layout_text.hpp"
#include "text/lines.hpp"

namespace ui {

namespace {

bool valid(sys::state const& state, dcon::nation_id n) noexcept {
	return n && uint32_t(n.index()) < state.container.nation_size();
}
dcon::nation_id shown_nation(sys::state& state, element& e) {
	auto const n = query_up<dcon::nation_id>(state, e.parent);
	return valid(state, n) ? n : dcon::nation_id{};
}
message_result tooltip_only(mouse_probe probe) {
	return probe == mouse_probe::tooltip ? message_result::consumed : message_result::unseen;
}
void end_line(sys::state& state, text::multi_column_layout& contents, text::layout_box& box) {
	text::add_line_break_to_box(state, contents, box);
}
bool valid_state(sys::state const& state, dcon::state_instance_id s) noexcept {
	return s && state.container.state_instance_is_valid(s);
}
dcon::text_key state_name(sys::state const& state, dcon::state_instance_id s) {
	auto const d = valid_state(state, s) ? state.container.state_instance.definition[s] : dcon::state_definition_id{};
	return d ? state.container.state_definition.name[d] : dcon::text_key{};
}

} // namespace

// ---- Factories under construction

int32_t topbar_building_factories_alert::frame_of(sys::state& state, dcon::nation_id n) {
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
	if(!n || c.state_building_construction_of_nation(n).empty()) {
		text::add_key_name_text_to_box(state, contents, box, "countryalert_no_isbuildingfactories");
	} else {
		text::add_key_name_text_to_box(state, contents, box, "countryalert_isbuildingfactories");
		for(auto sc : c.state_building_construction_of_nation(n)) {
			end_line(state, contents, box);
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
		if(!definition)
			continue;
		bool heading = false;
		// Every province of the region, whoever owns it.
		for(auto member : c.abstract_state_membership_of_state(definition)) {
			for(auto located : c.factory_location_of_province(dcon::province_id(member))) {
				auto const f = dcon::factory_id(located);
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
	std::vector<unemployment_entry> out;
	if(!valid(state, n))
		return out;
	auto const& c = state.container;
	dcon::pop_type_id const types[] = {state.culture_definitions.primary_factory_worker,
		state.culture_definitions.secondary_factory_worker};
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const s = dcon::state_instance_id(ownership);
		for(auto const t : types) {
			if(!t || uint32_t(t.index()) >= c.pop_type_size())
				continue;
			float const size = c.state_instance.demographics.get(s, demographics::to_key(state, t));
			float const unemployed = size - c.state_instance.demographics.get(s, demographics::to_employment_key(state, t));
			if(unemployed >= 1.0f)
				out.push_back(unemployment_entry{unemployed, size > 0.0f ? unemployed / size : 0.0f, s, t});
		}
	}
	return out;
}

void topbar_unemployment_alert::on_update(sys::state& state) {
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
	float total = 0.0f;
	for(auto const& e : entries)
		total += e.unemployed;
	// Largest first; among equals the higher state, then the higher pop type. A NaN count goes last.
	std::stable_sort(entries.begin(), entries.end(), [](unemployment_entry const& a, unemployment_entry const& b) {
		bool const a_nan = std::isnan(a.unemployed);
		bool const b_nan = std::isnan(b.unemployed);
		if(a_nan != b_nan)
			return b_nan;
		return std::tuple(a.unemployed, a.state.index(), a.type.index()) > std::tuple(b.unemployed, b.state.index(), b.type.index());
	});
	size_t const shown = std::min(entries.size(), size_t(10));
	for(size_t i = 0; i < shown; ++i) {
		auto const& e = entries[i];
		text::substitution_map map;
		map.add(text::variable::num, int64_t(e.unemployed));
		map.add(text::variable::type, state.container.pop_type.name[e.type]);
		map.add(text::variable::state, e.state);
		map.add(text::variable::perc, text::percentage_one_place{e.fraction});
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "topbar_unemployed_pop", map);
		contents.close_box(box);
		total -= e.unemployed;
	}
	if(total > 0.0f) {
		text::substitution_map map;
		map.add(text::variable::x, text::int_wholenum{int32_t(std::clamp(total, 0.0f, 2.0e9f))});
		auto box = text::open_layout_box(contents, 0);
		text::add_key_name_text_to_box(state, contents, box, "topbar_more_unemployed", map);
		contents.close_box(box);
	}
}

// ---- Elections

namespace {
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
	auto const government = n ? c.nation.government_type[n] : dcon::government_type_id{};
	bool const elections = government && uint32_t(government.index()) < c.government_type_size() &&
			c.government_type.has_elections.get(government);
	auto box = text::open_layout_box(contents, 0);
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
