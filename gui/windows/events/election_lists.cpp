// The election window's party lists, pie charts and issue options.
#include "gui/windows/events/election_lists.hpp"

#include <cmath>

#include "core/interface/interface_records.hpp"
#include "core/state.hpp"
#include "gamerules/nations/nations.hpp"
#include "gamerules/politics/politics.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/framework/factory.hpp"
#include "gui/framework/typed_payload.hpp"
#include "queries/demographics.hpp"
#include "text/formats.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

bool valid_nation(sys::state const& state, dcon::nation_id n) {
	return n && state.container.nation_is_valid(n);
}

// A key outside the table gives 0. A null key is caught by the same test, since its index of -1
// becomes a huge unsigned number.
float nation_demographic(sys::state const& state, dcon::nation_id n, dcon::demographic_key_key key) {
	auto const& d = state.container.nation.demographics;
	return uint32_t(key.index()) < d.key_count() ? d.get(n, key) : 0.0f;
}

std::string party_name(sys::state& state, dcon::political_party_id p) {
	if(!p || uint32_t(p.index()) >= state.container.political_party_size())
		return {};
	return text::key_to_plain_string(state, state.container.political_party.name[p]);
}

std::string row_party_name(sys::state& state, element& e) {
	return party_name(state, query_up<dcon::political_party_id>(state, e.parent));
}

} // namespace

// The return value tells whether there is a population to divide by; on false, share is left as
// the caller set it. With 500 of 2000 people the share is 0.25. A null or unknown ideology still
// gives true, with a share of 0.
bool ideology_population_share(sys::state const& state, dcon::nation_id n, dcon::ideology_id i, float& share) {
	if(!valid_nation(state, n))
		return false;
	float const total = nation_demographic(state, n, demographics::key(demographics::total));
	// Written as a negation so that a NaN total is refused along with zero and negative ones.
	if(!(total > 0.0f))
		return false;
	share = i && uint32_t(i.index()) < state.container.ideology_size()
		? nation_demographic(state, n, demographics::to_key(state, i)) / total
		: 0.0f;
	return true;
}

// Gives the options in ascending index order, which election_issues_list relies on when it
// compares its sorted items with this list. A null issue gives an empty list.
std::vector<dcon::issue_option_id> options_of_issue(sys::state const& state, dcon::issue_id issue) {
	std::vector<dcon::issue_option_id> out;
	if(!issue)
		return out;
	for(auto o : state.container.issue_option_range())
		if(state.container.issue_option.parent_issue[o] == issue)
			out.push_back(o);
	return out;
}

// Adds the ideology of the row's party to what the base row answers, so that the ideology_icon
// child can ask for it. A null or out-of-range party answers with a null ideology.
message_result election_row::on_message(sys::state& state, typed_payload& payload) {
	auto const ideology = [&] {
		auto const& c = state.container;
		bool const known = content && uint32_t(content.index()) < c.political_party_size();
		return known ? c.political_party.ideology[content] : dcon::ideology_id{};
	};
	if(answer(payload, ideology))
		return message_result::consumed;
	return listbox_row<dcon::political_party_id>::on_message(state, payload);
}

namespace {

using party_row = election_party_row;
constexpr child_row<party_row> party_row_children[] = {
	{"legend_color", &child_of<party_row, ideology_icon>},
	{"legend_title", &child_of<party_row, value_text<&row_party_name>>},
	// The stance text, moved 4 pixels right and kept for on_update.
	{"legend_desc", &child_with<party_row, simple_text, moved_by<4, 0>, kept_in<&party_row::desc_text>>},
	{"legend_value", &child_of<party_row, invisible_element>},
};
static_assert(child_names_unique(party_row_children));

} // namespace

owned_element election_party_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<election_party_row>(party_row_children, *this, state, name, id);
}

// The party's stance on the election's issue.
void election_party_row::on_update(sys::state& state) {
	if(!desc_text)
		return;
	auto const& c = state.container;
	// The issue comes from above the row. Both party and issue are checked against their tables
	// before the stance is read, and a failed check clears the text.
	auto const issue = query_up<dcon::issue_id>(state, parent);
	dcon::issue_option_id stance;
	if(content && uint32_t(content.index()) < c.political_party_size() && issue
			&& uint32_t(issue.index()) < c.political_party.party_issues.key_count())
		stance = c.political_party.party_issues.get(content, issue);
	desc_text->set_text(state, stance ? text::key_to_plain_string(state, c.issue_option.name[stance]) : std::string());
}

namespace {

using popularity_row = election_popularity_row;
constexpr child_row<popularity_row> popularity_row_children[] = {
	{"legend_color", &child_of<popularity_row, ideology_icon>},
	{"legend_title", &kept_child<popularity_row, simple_text, &popularity_row::title_text>},
	{"legend_desc", &child_of<popularity_row, simple_text>},
	// The share text, moved 3 pixels right and kept for on_update.
	{"legend_value", &child_with<popularity_row, simple_text, moved_by<3, 0>, kept_in<&popularity_row::value_text>>},
};
static_assert(child_names_unique(popularity_row_children));

} // namespace

owned_element election_popularity_row::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	return make_child_from<election_popularity_row>(popularity_row_children, *this, state, name, id);
}

void election_popularity_row::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, parent);
	if(title_text)
		title_text->set_text(state, party_name(state, content));
	auto const& c = state.container;
	float share = 0.0f;
	auto const ideology = content && uint32_t(content.index()) < c.political_party_size() ? c.political_party.ideology[content]
	                                                                                        : dcon::ideology_id{};
	// Without population the percentage shown before stays.
	if(value_text && ideology_population_share(state, n, ideology, share))
		value_text->set_text(state, text::format_percentage(share, 0));
}

// The list is emptied before the nation is tested, so an invalid nation leaves no parties from the
// one shown before.
template<typename Row>
void election_party_list<Row>::on_update(sys::state& state) {
	auto const n = query_up<dcon::nation_id>(state, this->parent);
	this->items.clear();
	if(valid_nation(state, n))
		nations::get_active_political_parties(state, n, this->items);
	this->update_rows(state);
}
// The member template is defined in this source file, so both row types have to be instantiated
// here for code elsewhere to link; a new row type needs its own line.
template class election_party_list<election_party_row>;
template class election_party_list<election_popularity_row>;

// Makes the chart four times as wide and high and moves it left. With x 100 and width 50, x
// becomes 100 + 8 - 25 - 100 = -17, the width 200 and the radius 100, half the new width. It works
// from the current size, so a second call on the same chart would enlarge it again.
template<typename Key>
void enlarge_election_chart(piechart<Key>& chart) {
	auto& d = chart.base_data;
	int32_t const w = d.size_x;
	int32_t const h = d.size_y;
	d.position_x = int16_t(std::clamp(int32_t(d.position_x) + 8 - w / 2 - 2 * w, int32_t(INT16_MIN), int32_t(INT16_MAX)));
	d.size_x = int16_t(std::clamp(4 * w, int32_t(INT16_MIN), int32_t(INT16_MAX)));
	d.size_y = int16_t(std::clamp(4 * h, int32_t(INT16_MIN), int32_t(INT16_MAX)));
	chart.radius = float(2 * w);
}
template void enlarge_election_chart(piechart<dcon::ideology_id>&);
template void enlarge_election_chart(piechart<dcon::political_party_id>&);

void election_ideology_chart::on_create(sys::state&) {
	enlarge_election_chart(*this);
}
void election_popularity_chart::on_create(sys::state&) {
	enlarge_election_chart(*this);
}

void election_popularity_chart::on_update(sys::state& state) {
	entries.clear();
	auto const n = query_up<dcon::nation_id>(state, parent);
	float share = 0.0f;
	// A null ideology makes this a plain test for a nation with population; the share it yields is
	// not used. Without one, the chart is updated with no entries.
	if(!ideology_population_share(state, n, dcon::ideology_id{}, share)) {
		update_chart(state);
		return;
	}
	auto const& c = state.container;
	// One entry for every party, at 0 to begin with, so that a party's index is also its place in
	// entries; the loop below depends on that.
	for(auto p : c.political_party_range())
		entries.push_back(entry{0.0f, p, 0});
	auto const identity = c.identity_holder_of_nation(n);
	if(identity) {
		auto const first = c.national_identity.political_party_first[identity];
		auto const count = c.national_identity.political_party_count[identity];
		// A nation's parties are a run of consecutive indices from first. A null first skips the
		// loop, and an index past the table is passed over before the party is read.
		for(int32_t i = 0; first && i < int32_t(count); ++i) {
			auto const p = dcon::political_party_id::from_index(first.index() + i);
			if(uint32_t(p.index()) >= c.political_party_size() || !politics::political_party_is_active(state, n, p))
				continue;
			if(ideology_population_share(state, n, c.political_party.ideology[p], share))
				entries[size_t(p.index())].value += share;
		}
	}
	update_chart(state);
}

void election_issues_list::on_update(sys::state& state) {
	// The window sorts the items in place: keep its order while the issue's options stay the same.
	auto fresh = options_of_issue(state, query_up<dcon::issue_id>(state, parent));
	// A sorted copy is compared so that only the set of options matters: items 7, 5, 6 match 5, 6,
	// 7 and keep their order, while another issue's options replace them.
	auto sorted = items;
	std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.index() < b.index(); });
	if(sorted != fresh)
		items = std::move(fresh);
	update_rows(state);
}

// Null tells the caller that the name is not one of the election lists or charts.
owned_element make_election_child(sys::state& state, std::string_view name, element_definition_id id) {
	if(name == "parties_listbox")
		return make_element<election_parties_list>(state, id);
	if(name == "popularity_listbox")
		return make_element<election_popularity_list>(state, id);
	if(name == "chart_ideology")
		return make_element<election_ideology_chart>(state, id);
	if(name == "chart_popularity")
		return make_element<election_popularity_chart>(state, id);
	if(name == "issues_listbox")
		return make_element<election_issues_list>(state, id);
	return nullptr;
}

} // namespace ui
