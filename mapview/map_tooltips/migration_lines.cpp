// The migration mode's tooltip: the owner, then the nations its immigrants come from and its
// emigrants go to this month, largest flows first, from one pass over every pop.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gamerules/population/pop_moves.hpp"
#include "mapview/map_tooltips/migration_tooltip.hpp"
#include "mapview/map_tooltips/province_tooltip.hpp"
#include "mapview/map_tooltips/tooltip_support.hpp"
#include "platform/parallel.hpp"
#include "text/names.hpp"

namespace map {

using namespace tooltip;
using text::text_colour;

namespace {

migration_estimate cache;

void recompute(sys::state const& s, dcon::nation_id owner, migration_estimate& e) {
	e.owner = owner;
	e.date = s.ui_date;
	e.load_generation = s.load_generation.load(std::memory_order_relaxed);
	e.computed = true;
	e.entries.clear();
	e.total_in = 0.0f;
	e.total_out = 0.0f;
	++e.recomputations;

	uint32_t const count = s.container.nation_size();
	if(!owner || uint32_t(owner.index()) >= count)
		return;
	// The tasks of the other nations each write only their own slot; the owner's pass, which
	// writes every destination's slot, runs after them.
	std::vector<float> balance(count, 0.0f);
	uint32_t const selected = uint32_t(owner.index());
	parallel::for_each_range(0, count, [&](size_t first, size_t last) {
		for(size_t x = first; x < last; ++x)
			if(x != selected)
				demographics::estimate_emigration_balance(s, owner, uint32_t(x), balance);
	});
	demographics::estimate_emigration_balance(s, owner, selected, balance);

	for(uint32_t i = count; i-- > 0;) {
		float const b = balance[i];
		if(b == 0.0f || !std::isfinite(b))
			continue;
		e.entries.push_back({b, dcon::nation_id::from_index(int32_t(i))});
		if(b > 0.0f)
			e.total_in += b;
		else
			e.total_out += b;
	}
	std::stable_sort(e.entries.begin(), e.entries.end(), [](migration_balance const& a, migration_balance const& b) {
		if((a.balance > 0.0f) != (b.balance > 0.0f))
			return a.balance > 0.0f;
		return a.balance > 0.0f ? a.balance > b.balance : a.balance < b.balance;
	});
}

void flow_box(sys::state& s, text::multi_column_layout& w, float people, dcon::nation_id n, text_colour colour) {
	auto b = open(w);
	value(s, w, b, text::substitution{whole(people)}, colour);
	space(s, w, b);
	text::add_flag_icon_to_box(s, w, b, identity_of(s, n));
	space(s, w, b);
	text::add_key_text_to_box(s, w, b, text::get_name(s, n));
	w.close_box(b);
}

void rest_box(sys::state& s, text::multi_column_layout& w, float people, text_colour colour) {
	auto b = open(w);
	value(s, w, b, text::substitution{whole(people)}, colour);
	space(s, w, b);
	key(s, w, b, "pop_other_cult");
	w.close_box(b);
}

void heading(sys::state& s, text::multi_column_layout& w, std::string_view name, float people) {
	text::add_line_break_to_layout(s, w);
	text::substitution_map m;
	m.add(text::variable::x, text::substitution{whole(people)});
	m.add(text::variable::y, text::substitution{text::int_wholenum{10}});
	auto b = open(w);
	key(s, w, b, name, m);
	w.close_box(b);
}

} // namespace

migration_estimate const& migration_estimate_for(sys::state const& s, dcon::nation_id owner) {
	if(!cache.computed || cache.owner != owner || cache.date != s.ui_date ||
		cache.load_generation != s.load_generation.load(std::memory_order_relaxed))
		recompute(s, owner, cache);
	return cache;
}

void migration_province_tooltip(sys::state& s, text::multi_column_layout& w, dcon::province_id p) {
	auto const o = owner_of(s, p);
	if(!o)
		return;
	{
		auto b = open(w);
		key(s, w, b, "im_em_header");
		text::add_flag_icon_to_box(s, w, b, identity_of(s, o));
		space(s, w, b);
		text::add_key_text_to_box(s, w, b, text::get_name(s, o));
		w.close_box(b);
	}
	migration_flow_lines(s, w, migration_estimate_for(s, o));
}

void migration_flow_lines(sys::state& s, text::multi_column_layout& w, migration_estimate const& e) {
	if(e.entries.empty())
		return;
	constexpr size_t listed = 10;
	if(e.entries.front().balance > 0.0f) {
		heading(s, w, "monthly_immigration_lab", e.total_in);
		float shown = 0.0f;
		size_t i = 0;
		for(; i < e.entries.size() && i < listed && e.entries[i].balance > 0.0f; ++i) {
			flow_box(s, w, e.entries[i].balance, e.entries[i].nation, text_colour::green);
			shown += e.entries[i].balance;
		}
		if(float const rest = e.total_in - shown; rest >= 1.0f)
			rest_box(s, w, rest, text_colour::green);
	}
	auto const first_out = std::find_if(e.entries.begin(), e.entries.end(), [](auto const& x) { return x.balance < 0.0f; });
	if(first_out != e.entries.end()) {
		heading(s, w, "monthly_emigration_lab", -e.total_out);
		float shown = 0.0f;
		size_t n = 0;
		for(auto it = first_out; it != e.entries.end() && n < listed; ++it, ++n) {
			flow_box(s, w, -it->balance, it->nation, text_colour::red);
			shown += it->balance;
		}
		if(float const rest = e.total_out - shown; rest <= -1.0f)
			rest_box(s, w, -rest, text_colour::red);
	}
}

} // namespace map
