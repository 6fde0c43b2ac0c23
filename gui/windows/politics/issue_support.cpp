// The politics window's issue support list and its orders, and the upper house's ideologies.
#include "gui/windows/politics/issue_support.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/state.hpp"
#include "gamerules/politics/politics.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/typed_payload.hpp"
#include "gui/templates/nan_last_order.hpp"
#include "gui/values/politics.hpp"
#include "gui/windows/politics/politics_lookups.hpp"
#include "gui/windows/politics/politics_messages.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

using namespace politics_lookups;

// The button sorts nothing itself. The result of sending is dropped on purpose, so a click has no
// effect here if no element above takes the message.
void politics_value_button::button_action(sys::state& state) {
	(void)send_up(this, state, politics_issue_sort{value});
}

float issue_option_people_support(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o) {
	if(!valid_nation(state, n) || !o)
		return 0.0f;
	auto const& d = state.container.nation.demographics;
	// The demographic total serves as the divisor. With 2000 people of whom 500 support the option
	// the result is 0.25, a fraction and not a percentage; the test for a positive total prevents
	// a division by zero.
	float const total = d.get(n, demographics::key(demographics::total));
	return total > 0.0f ? d.get(n, demographics::to_key(state, o)) / total : 0.0f;
}
float issue_option_voter_support(sys::state const& state, dcon::nation_id n, dcon::issue_option_id o) {
	// An invalid nation or a null option yields 0 without asking the game rules.
	return valid_nation(state, n) && o ? politics::get_weighted_vote_support(state, n, o) : 0.0f;
}

// Each branch computes one key per option, sorts the pairs and writes the ids back, so names and
// vote weights are not worked out again at every comparison.
void sort_issue_options(sys::state const& state, dcon::nation_id n, std::vector<dcon::issue_option_id>& items, issue_order order) {
	if(order == issue_order::by_name) {
		std::vector<std::pair<std::string, dcon::issue_option_id>> keyed;
		keyed.reserve(items.size());
		for(auto o : items)
			keyed.emplace_back(text::key_to_plain_string(state, state.container.issue_option.name[o]), o);
		// Names compare by character code, not by the rules of a language. The id decides between
		// equal names, because std::sort does not keep the previous order of equal elements.
		std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
			if(int const r = a.first.compare(b.first); r != 0)
				return r < 0;
			return a.second.index() < b.second.index();
		});
		for(size_t i = 0; i < items.size(); ++i)
			items[i] = keyed[i].second;
		return;
	}
	// This must come before the keys are built: the choice below treats anything that is not
	// by_people as by_voters.
	if(order != issue_order::by_people && order != issue_order::by_voters)
		return;
	std::vector<std::pair<float, dcon::issue_option_id>> keyed;
	keyed.reserve(items.size());
	for(auto o : items)
		keyed.emplace_back(order == issue_order::by_people ? issue_option_people_support(state, n, o) : issue_option_voter_support(state, n, o), o);
	std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
		// A plain < on a value that is not a number would break the consistent ordering std::sort
		// requires. Here 0.2, NaN, 0.5 become 0.5, 0.2, NaN.
		if(auto const r = nan_last_compare(a.first, b.first, true); r != 0)
			return r < 0;
		return a.second.index() < b.second.index();
	});
	for(size_t i = 0; i < items.size(); ++i)
		items[i] = keyed[i].second;
}

void issue_option_name_label::on_update(sys::state& state) {
	auto const o = query_up<dcon::issue_option_id>(state, parent);
	set_text(state, o ? text::key_to_plain_string(state, state.container.issue_option.name[o]) : std::string());
}
void issue_option_people_text::on_update(sys::state& state) {
	auto const o = query_up<dcon::issue_option_id>(state, parent);
	// A row without an option shows a share of zero rather than an empty text, since the support
	// function returns 0 for a null id.
	set_text(state, text::format_percentage(issue_option_people_support(state, state.local_player_nation, o), 1));
}
void issue_option_voters_text::on_update(sys::state& state) {
	auto const o = query_up<dcon::issue_option_id>(state, parent);
	set_text(state, text::format_percentage(issue_option_voter_support(state, state.local_player_nation, o), 1));
}

namespace {
constexpr child_row<issue_option_row> issue_row_children[] = {
	{"issue_name", &child_of<issue_option_row, issue_option_name_label>},
	{"people_perc", &child_of<issue_option_row, issue_option_people_text>},
	{"voters_perc", &child_of<issue_option_row, issue_option_voters_text>},
};
static_assert(child_names_unique(issue_row_children));
constexpr child_row<upper_house_ideology_row> ideology_row_children[] = {
	{"ideology_icon", &child_of<upper_house_ideology_row, ideology_icon>},
	{"ideology_name", &child_of<upper_house_ideology_row, ideology_name_label>},
	{"ideology_perc", &child_of<upper_house_ideology_row, upper_house_share_text>},
};
static_assert(child_names_unique(ideology_row_children));
} // namespace

owned_element issue_option_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<issue_option_row>(issue_row_children, *this, state, name, id);
}
// The list is filled once, before the base class creates itself, and this class does not refill it
// on updates. An order applied to the items in place therefore lasts.
void issue_option_listbox::on_create(sys::state& state) {
	for(auto o : state.container.issue_option_range())
		items.push_back(o);
	listbox::on_create(state);
}

void ideology_name_label::on_update(sys::state& state) {
	auto const i = query_up<dcon::ideology_id>(state, parent);
	set_text(state, i ? text::key_to_plain_string(state, state.container.ideology.name[i]) : std::string());
}
owned_element upper_house_ideology_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<upper_house_ideology_row>(ideology_row_children, *this, state, name, id);
}
// Rebuilt on every update because the seats change. Ideologies without a share are left out, and
// for an invalid nation the rows are still updated, with an empty list, so that old entries do not
// stay.
void upper_house_listbox::on_update(sys::state& state) {
	items.clear();
	auto const n = state.local_player_nation;
	if(valid_nation(state, n)) {
		for(auto i : state.container.ideology_range())
			if(state.container.nation.upper_house.get(n, i) > 0.0f)
				items.push_back(i);
	}
	update_rows(state);
}

} // namespace ui
