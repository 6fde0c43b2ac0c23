// Westernisation and its reverse: an uncivilised nation that has reformed enough learns technologies
// from its teacher and trades its reforms for political and social issues; the reverse trades back.
#include <algorithm>

#include "core/state.hpp"
#include "queries/modifier_values.hpp"
#include "gamerules/events/events.hpp"
#include "gamerules/culture/reforms.hpp"
#include "gamerules/culture/research.hpp"
#include "gamerules/modifiers/modifiers.hpp"

namespace culture {

namespace {

// How far n's reforms of one kind have come: the summed slot numbers of its current options over the
// number of options of that kind. A kind without options gives 0 / 0, which no comparison passes, so
// its folders teach nothing.
struct reform_progress {
	float military = 0.0f;
	float economic = 0.0f;
};

reform_progress progress_of(sys::state const& s, dcon::nation_id n) {
	auto const& c = s.container;
	int32_t military_total = 0;
	int32_t military_score = 0;
	int32_t economic_total = 0;
	int32_t economic_score = 0;
	uint32_t const reforms = std::min(c.reform_size(), c.nation.reforms.key_count());
	for(uint32_t i = 0; i < reforms; ++i) {
		auto const r = dcon::reform_id::from_index(int32_t(i));
		auto const type = c.reform.reform_type[r];
		bool const military = type == uint8_t(issue_category::military);
		if(!military && type != uint8_t(issue_category::economic))
			continue;
		auto const current = c.nation.reforms.get(n, r);
		auto const& options = c.reform.options[r];
		for(uint32_t k = 0; k < options.size(); ++k) {
			if(!options[k])
				continue;
			int32_t const score = options[k] == current ? int32_t(k) : 0;
			if(military) {
				++military_total;
				military_score += score;
			} else {
				++economic_total;
				economic_score += score;
			}
		}
	}
	float const low = s.defines.unciv_tech_spread_min;
	float const high = s.defines.unciv_tech_spread_max;
	auto const bound = [&](float share) { return share > high ? high : (share < low ? low : share); };
	return {bound(float(military_score) / float(military_total)), bound(float(economic_score) / float(economic_total))};
}

// The nation n learns from: its sphere leader, else the first of the ranking.
dcon::nation_id teacher_of(sys::state const& s, dcon::nation_id n) {
	if(auto const leader = s.container.nation.in_sphere_of[n])
		return leader;
	return s.nations_by_rank.empty() ? dcon::nation_id{} : s.nations_by_rank.front();
}

bool is_military_folder(sys::state const& s, uint32_t folder) {
	auto const category = s.culture_definitions.tech_folders[folder].category;
	return category == tech_category::army || category == tech_category::navy;
}

// Each folder (a run of consecutive technologies) teaches as many of its first technologies as the
// teacher's unbroken lead in it, scaled by n's progress in the matching kind of reform; a technology n
// already holds still takes its place in the count.
void learn_from_teacher(sys::state& s, dcon::nation_id n, reform_progress const& progress) {
	auto const& c = s.container;
	auto const teacher = teacher_of(s, n);
	uint32_t const technologies = c.technology_size();
	uint32_t const folders = uint32_t(s.culture_definitions.tech_folders.size());
	for(uint32_t start = 0; start < technologies;) {
		auto const folder = c.technology.folder_index[dcon::technology_id::from_index(int32_t(start))];
		uint32_t end = start + 1;
		while(end < technologies && c.technology.folder_index[dcon::technology_id::from_index(int32_t(end))] == folder)
			++end;
		if(teacher && uint32_t(folder) < folders) {
			uint32_t lead = 0;
			while(start + lead < end &&
				  c.nation.active_technologies.get(teacher, dcon::technology_id::from_index(int32_t(start + lead))))
				++lead;
			float amount = float(lead) * (is_military_folder(s, uint32_t(folder)) ? progress.military : progress.economic);
			for(uint32_t t = start; t < end && amount > 0.0f; ++t) {
				auto const technology = dcon::technology_id::from_index(int32_t(t));
				if(!s.container.nation.active_technologies.get(n, technology))
					apply_technology(s, n, technology);
				amount -= 1.0f;
			}
		}
		start = end;
	}
}

void set_issues_of(sys::state& s, dcon::nation_id n, std::vector<dcon::issue_id> const& issues, bool first_option) {
	auto& c = s.container;
	for(auto i : issues)
		c.nation.issues.get(n, i) = first_option ? c.issue.options[i][0] : dcon::issue_option_id{};
}
void set_reforms_of(sys::state& s, dcon::nation_id n, std::vector<dcon::reform_id> const& reforms, bool first_option) {
	auto& c = s.container;
	for(auto r : reforms)
		c.nation.reforms.get(n, r) = first_option ? c.reform.options[r][0] : dcon::reform_option_id{};
}

} // namespace

void make_civilized(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	if(!n || c.nation.is_civilized.get(n))
		return;
	learn_from_teacher(s, n, progress_of(s, n));
	c.nation.is_civilized.set(n, true);
	auto const& cd = s.culture_definitions;
	set_issues_of(s, n, cd.political_issues, true);
	set_issues_of(s, n, cd.social_issues, true);
	uint32_t const reforms = std::min(c.reform_size(), c.nation.reforms.key_count());
	for(uint32_t i = 0; i < reforms; ++i)
		c.nation.reforms.get(n, dcon::reform_id::from_index(int32_t(i))) = dcon::reform_option_id{};
	sys::recompute_national_modifiers(s, n);
	update_nation_issue_rules(s, n);
	event::fire_fixed_event(s, s.national_definitions.on_civilize, n.index(), event::slot_type::nation, n, -1,
		event::slot_type::none);
}

void make_uncivilized(sys::state& s, dcon::nation_id n) {
	auto& c = s.container;
	if(!n || !c.nation.is_civilized.get(n))
		return;
	c.nation.is_civilized.set(n, false);
	auto const& cd = s.culture_definitions;
	set_reforms_of(s, n, cd.military_issues, true);
	set_reforms_of(s, n, cd.economic_issues, true);
	set_issues_of(s, n, cd.political_issues, false);
	set_issues_of(s, n, cd.social_issues, false);
	sys::recompute_national_modifiers(s, n);
	update_nation_issue_rules(s, n);
}

void civilize_computer_nations(sys::state& s) {
	auto& c = s.container;
	for(uint32_t i = 0; i < c.nation_size(); ++i) {
		auto const n = dcon::nation_id::from_index(i);
		if(!c.nation_is_valid(n) || c.nation.is_player_controlled.get(n) || c.nation.is_civilized.get(n))
			continue;
		if(nations::national_modifier(s, n, sys::national_mod_offsets::civilization_progress_modifier) >= 1.0f)
			make_civilized(s, n);
	}
}

} // namespace culture
