// The population window's distribution windows: sums per key over the listed pops, the legend of
// shares (largest first, then by id) and the chart.
#include "gui/windows/population/pop_distributions.hpp"

#include <algorithm>

#include "core/state.hpp"
#include "gamerules/politics/politics.hpp"
#include "gui/framework/child_table.hpp"
#include "gui/windows/population/population_window.hpp"
#include "queries/demographics.hpp"
#include "text/names.hpp"

namespace ui {

namespace {

// Splits a list of pops along one dimension and shows the result as a chart and a legend. A
// window's on_update fills totals through sum_contributions, one float per key index, and builds
// the legend from the positive ones; the chart reads the same totals from its parent window, so
// the window has to update first. add_distribution_windows creates the windows for a host and lays
// them out in rows.
template<typename Key, typename Add>
void add_support(sys::state const& state, dcon::pop_id p, Add&& add) {
	auto const& c = state.container;
	int32_t const n = dimension_size(state, Key{});
	for(int32_t i = 0; i < n; ++i) {
		auto const k = Key::from_index(i);
		add(i, c.pop.demographics.get(p, demographics::pop_key(state, k)));
	}
}

// Gives the length of totals, which has to cover each index that sum_contributions adds to, since
// its add drops anything beyond.
template<typename Key>
int32_t key_count(sys::state const& state) {
	auto const& c = state.container;
	if constexpr(std::is_same_v<Key, dcon::religion_id>)
		return int32_t(c.religion_size());
	else if constexpr(std::is_same_v<Key, dcon::political_party_id>)
		return int32_t(c.political_party_size());
	else
		return dimension_size(state, Key{});
}

} // namespace

// Sizes count by type, religion and culture; support fractions by ideology and issue option,
// whatever the pop's size; votes by party, none from colonial provinces.
template<typename Key>
void sum_contributions(sys::state const& state, std::vector<dcon::pop_id> const& pops, std::vector<float>& totals) {
	auto const& c = state.container;
	totals.assign(size_t(key_count<Key>(state)), 0.0f);
	auto add = [&](int32_t i, float v) {
		// v == v is false only for NaN, so one such value cannot turn a whole total into NaN.
		if(i >= 0 && size_t(i) < totals.size() && v == v)
			totals[size_t(i)] += v;
	};
	for(auto p : pops) {
		if(!c.pop_is_valid(p))
			continue;
		if constexpr(std::is_same_v<Key, dcon::pop_type_id>) {
			add(c.pop.poptype[p].index(), c.pop.size[p]);
		} else if constexpr(std::is_same_v<Key, dcon::religion_id>) {
			add(c.pop.religion[p].index(), c.pop.size[p]);
		} else if constexpr(std::is_same_v<Key, dcon::culture_id>) {
			add(c.pop.culture[p].index(), c.pop.size[p]);
		} else if constexpr(std::is_same_v<Key, dcon::ideology_id> || std::is_same_v<Key, dcon::issue_option_id>) {
			add_support<Key>(state, p, add);
		} else {
			auto const province = c.pop_get_province(p);
			if(c.province.is_colonial.get(province))
				continue;
			auto const owner = c.province_ownership.nation[province];
			// Both arms of the conditional need one type, so the null arm is an empty object of
			// whatever identity_holder_of_nation returns. A missing owner and a missing holder
			// then end in the same test.
			auto const holder = owner ? c.identity_holder_of_nation(owner) : decltype(c.identity_holder_of_nation(owner)){};
			if(!holder)
				continue;
			dcon::national_identity_id const identity(holder);
			// A nation's parties have consecutive ids: a first index of 12 and a count of 3 give
			// 12, 13 and 14. With a null first party the loop does not run.
			auto const first = c.national_identity.political_party_first[identity];
			uint32_t const count = c.national_identity.political_party_count[identity];
			for(uint32_t k = 0; first && k < count; ++k) {
				auto const party = dcon::political_party_id::from_index(first.index() + int32_t(k));
				if(politics::political_party_is_active(state, owner, party))
					add(party.index(), politics::pop_vote_for_party(state, p, party, owner, province));
			}
		}
	}
}

namespace {

// The window's title, from the key it was made with.
template<typename Key>
owned_element distribution_title(pop_distribution_window<Key>& window, sys::state& state, element_definition_id id) {
	auto made = make_element<simple_text>(state, id);
	if(made)
		made->set_text(state, text::key_name_to_plain_string(state, window.title));
	return made;
}

} // namespace

template<typename Key>
owned_element pop_distribution_window<Key>::make_child(sys::state& state, std::string_view name, element_definition_id id) {
	using pane = pop_distribution_window<Key>;
	static constexpr child_row<pane> children[] = {
		{"item_name", &distribution_title<Key>},
		{"chart", &child_of<pane, pop_distribution_chart<Key>>},
		{"member_names", &kept_child<pane, pop_distribution_legend<Key>, &pane::legend>},
	};
	static_assert(child_names_unique(children));
	return make_child_from<pane>(children, *this, state, name, id);
}

template<typename Key>
void pop_distribution_window<Key>::on_update(sys::state& state) {
	if(!parent)
		return;
	if(detail) {
		auto const p = query_up<dcon::pop_id>(state, parent);
		// With no pop answered the sum runs over an empty list, which still sizes totals and sets
		// them to 0, so the figures of the previous pop do not linger.
		std::vector<dcon::pop_id> const one{p};
		sum_contributions<Key>(state, p ? one : std::vector<dcon::pop_id>{}, totals);
	} else {
		sum_contributions<Key>(state, population_window_pop_list(state), totals);
	}
	if(!legend)
		return;
	auto& items = legend->items;
	items.clear();
	float total = 0.0f;
	for(size_t i = 0; i < totals.size(); ++i) {
		if(totals[i] > 0.0f) {
			items.push_back(legend_entry<Key>{Key::from_index(int32_t(i)), totals[i]});
			total += totals[i];
		}
	}
	// share still holds absolute totals here. The entries were added by rising index and the sort
	// is stable, so equal totals stay in id order. Totals of 300 and 100 then become 0.75 and
	// 0.25; total cannot be 0 while there is an entry, since only positive values were added.
	std::stable_sort(items.begin(), items.end(), [](auto const& a, auto const& b) { return a.share > b.share; });
	for(auto& e : items)
		e.share = e.share / total;
	legend->update_rows(state);
}

template<typename Key>
void pop_distribution_chart<Key>::on_create(sys::state&) {
	// Width and height are read first because the lines below overwrite them. A width of 32 moves
	// the chart left by 49, makes it 128 wide and gives a radius of 64, so the pie spans the new
	// width.
	int32_t const w = this->base_data.size_x;
	int32_t const h = this->base_data.size_y;
	this->base_data.position_x = int16_t(this->base_data.position_x - (w + 17));
	this->base_data.size_x = int16_t(4 * w);
	this->base_data.size_y = int16_t(4 * h);
	this->radius = float(2 * w);
}

// The slices take raw totals in index order, while the legend is sorted by share. Under a parent
// of another type the entries stay empty and update_chart is not called.
template<typename Key>
void pop_distribution_chart<Key>::on_update(sys::state& state) {
	this->entries.clear();
	auto* w = dynamic_cast<pop_distribution_window<Key>*>(this->parent);
	if(!w)
		return;
	for(size_t i = 0; i < w->totals.size(); ++i) {
		if(w->totals[i] > 0.0f)
			this->entries.push_back(typename piechart<Key>::entry{w->totals[i], Key::from_index(int32_t(i)), 0});
	}
	this->update_chart(state);
}

void add_distribution_windows(sys::state& state, element& host, bool detail, std::string_view start_name,
		std::string_view step_name, std::vector<element*>& out) {
	auto const id = definition_or_report(state, "distribution_window");
	if(!id)
		return;
	// Generic because each key makes a different window type. The raw pointer goes into out before
	// the move hands ownership to the host.
	auto add = [&](auto made) {
		if(!made)
			return;
		made->parent = &host;
		out.push_back(made.get());
		host.add_child_to_front(std::move(made));
	};
	if(!detail) {
		add(make_element<pop_distribution_window<dcon::pop_type_id>>(state, id, "workforce_disttitle", false));
		add(make_element<pop_distribution_window<dcon::religion_id>>(state, id, "religion_disttitle", false));
	}
	add(make_element<pop_distribution_window<dcon::ideology_id>>(state, id, "ideology_disttitle", detail));
	if(!detail)
		add(make_element<pop_distribution_window<dcon::culture_id>>(state, id, "nationality_disttitle", false));
	add(make_element<pop_distribution_window<dcon::issue_option_id>>(state, id, "dominant_issues_disttitle", detail));
	if(!detail)
		add(make_element<pop_distribution_window<dcon::political_party_id>>(state, id, "electorate_disttitle", false));

	auto const* start = definition_of(state, definition_or_report(state, start_name));
	auto const* step = definition_of(state, definition_or_report(state, step_name));
	int32_t const sx = start ? start->position_x : 0;
	int32_t const sy = start ? start->position_y : 0;
	int32_t const dx = step ? step->position_x : 0;
	int32_t const dy = step ? step->position_y : 0;
	int32_t x = sx;
	int32_t y = sy;
	// A row ends when the next window, taken as dx wide, would reach the host's right edge. A
	// start of 10, a step of 200 and a host width of 650 give x of 10, 210 and 410, then a wrap,
	// as 610 + 200 is past 650. Entries the caller already had in out are placed again too.
	for(auto* e : out) {
		e->base_data.position_x = int16_t(std::clamp(x, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		e->base_data.position_y = int16_t(std::clamp(y, int32_t(INT16_MIN), int32_t(INT16_MAX)));
		x += dx;
		if(x + dx >= host.base_data.size_x) {
			x = sx;
			y += dy;
		}
	}
}

// The member definitions are in this source file, so a key used elsewhere needs its instantiation
// here, for the window and for sum_contributions alike; without it the program does not link.
template class pop_distribution_window<dcon::pop_type_id>;
template class pop_distribution_window<dcon::religion_id>;
template class pop_distribution_window<dcon::ideology_id>;
template class pop_distribution_window<dcon::culture_id>;
template class pop_distribution_window<dcon::issue_option_id>;
template class pop_distribution_window<dcon::political_party_id>;
template void sum_contributions<dcon::pop_type_id>(sys::state const&, std::vector<dcon::pop_id> const&, std::vector<float>&);
template void sum_contributions<dcon::religion_id>(sys::state const&, std::vector<dcon::pop_id> const&, std::vector<float>&);
template void sum_contributions<dcon::ideology_id>(sys::state const&, std::vector<dcon::pop_id> const&, std::vector<float>&);
template void sum_contributions<dcon::culture_id>(sys::state const&, std::vector<dcon::pop_id> const&, std::vector<float>&);
template void sum_contributions<dcon::issue_option_id>(sys::state const&, std::vector<dcon::pop_id> const&,
	std::vector<float>&);
template void sum_contributions<dcon::political_party_id>(sys::state const&, std::vector<dcon::pop_id> const&,
	std::vector<float>&);

} // namespace ui
