// The digest's population ledger (population_log.hpp).
#include "tools/day_digest/population_log.hpp"

#include <algorithm>
#include <string_view>

#include "parsing/text/values.hpp"

namespace digest {

namespace {

// One row of the watch table. `before_step` finds the row by the step's name, and its kind decides
// how sizes are captured before the step and compared after it. A step that no row names is not
// measured, so what it does to a nation's total reaches the ledger only as `other`.
struct watched_step {
	std::string_view name;
	// Kind 3 is the `default` branch in `before_step`, so a new number without its own case would
	// be measured as 3.
	uint8_t kind; // 1 totals, 2 rows, 3 totals split by rebels
	pop_cause cause;
};
// The steps that change pop sizes, and what their changes count as.
constexpr watched_step watched[] = {
	{ "pop updates", 1, pop_cause::growth },
	{ "promotions", 2, pop_cause::promotion },
	{ "assimilation", 2, pop_cause::assimilation },
	{ "internal migration", 2, pop_cause::internal },
	{ "colonial migration", 2, pop_cause::colonial },
	{ "emigration", 2, pop_cause::emigration },
	{ "conversion", 2, pop_cause::conversion },
	{ "pop removal", 1, pop_cause::removed },
	{ "small pop removal", 1, pop_cause::removed },
	{ "regiment damage", 3, pop_cause::battle },
};

// The causes that change a nation's total; the others move people within it.
constexpr pop_cause net_causes[] = { pop_cause::growth, pop_cause::emigration, pop_cause::immigration,
	pop_cause::battle, pop_cause::rebellion, pop_cause::removed };

} // namespace

population_log::population_log(sys::state const& s, std::vector<std::string> tags) : tag_list(std::move(tags)) {
	auto const& c = s.container;
	for(auto const& tag : tag_list) {
		dcon::national_identity_id found;
		// The code is built from exactly three characters, so a tag of another length is not
		// looked up and its identity stays null.
		if(tag.size() == 3) {
			uint32_t const code = nations::tag_to_identifying_int(tag[0], tag[1], tag[2]);
			for(uint32_t i = 0; i < c.national_identity_size(); ++i) {
				auto const id = dcon::national_identity_id::from_index(int32_t(i));
				if(c.national_identity.identifying_int[id] == code)
					found = id;
			}
		}
		if(!found && unknown.empty())
			unknown = tag;
		// Pushed even when null: index i is one nation's slot in `tag_list`, `identities`,
		// `running`, `last_total` and `printed` alike.
		identities.push_back(found);
	}
	running.assign(tag_list.size(), {});
	printed.assign(tag_list.size(), {});
	// The map must come before the sum. With `slot_of_nation` still empty no pop finds a slot, the
	// starting totals would be 0, and the first printed change would be the whole population.
	map_nations(s);
	sum_people(s, last_total, false);
}

// Rebuilds the table from nation row to slot, with -1 for a nation not listed. It runs again
// before each watched step and each print, so a tag follows whichever nation holds its identity at
// that moment.
void population_log::map_nations(sys::state const& s) {
	auto const& c = s.container;
	slot_of_nation.assign(c.nation_size(), -1);
	for(size_t i = 0; i < identities.size(); ++i) {
		if(!identities[i])
			continue;
		auto const n = c.identity_holder.nation[dcon::identity_holder_id(identities[i].value)];
		if(n && c.nation_is_valid(n) && size_t(n.index()) < slot_of_nation.size())
			slot_of_nation[size_t(n.index())] = int32_t(i);
	}
}

// A pop belongs to the owner of the province it lives in; -1 means no owner or one not listed. A
// province that changes hands between watched steps therefore moves its people in or out through
// `other`.
int32_t population_log::slot_of_pop(sys::state const& s, uint32_t row) const {
	auto const& c = s.container;
	auto const owner = c.province_ownership.nation[c.pop_get_province(dcon::pop_id::from_index(int32_t(row)))];
	return owner && size_t(owner.index()) < slot_of_nation.size() ? slot_of_nation[size_t(owner.index())] : -1;
}

void population_log::sum_people(sys::state const& s, std::vector<double>& out, bool rebels) const {
	auto const& c = s.container;
	size_t const slots = tag_list.size();
	out.assign(rebels ? 2 * slots : slots, 0.0);
	for(uint32_t r = 0; r < c.pop_size(); ++r) {
		auto const slot = slot_of_pop(s, r);
		if(slot < 0)
			continue;
		auto const p = dcon::pop_id::from_index(int32_t(r));
		bool const rebel = rebels && bool(c.pop_get_rebel_faction(p));
		// With three tags and `rebels` set, a pop of slot 1 adds to out[1], or to out[4] when it
		// has a rebel faction. Without `rebels`, all the pops of slot 1 add to out[1].
		out[size_t(slot) + (rebel ? slots : 0)] += double(c.pop.size[p]);
	}
}

// Captures what `after_step` compares with. `watching`, `cause` and the saved sizes hold one step
// at a time, so each call must be followed by its `after_step` before the next step begins.
void population_log::before_step(sys::state const& s, sys::day_step const& step) {
	watching = watch::none;
	auto const w = std::find_if(std::begin(watched), std::end(watched),
		[&](watched_step const& x) { return x.name == step.name; });
	if(w == std::end(watched))
		return;
	cause = w->cause;
	// Mapped here and not again in `after_step`, so both sides of the comparison use the same
	// slots.
	map_nations(s);
	auto const& c = s.container;
	switch(w->kind) {
	case 1:
		watching = watch::totals;
		sum_people(s, sums_before, false);
		break;
	case 2:
		watching = watch::rows;
		// A copy of the whole size column, since the step writes its new sizes over the old ones.
		sizes_before.assign(c.pop.size.rows(), c.pop.size.rows() + c.pop_size());
		break;
	default:
		watching = watch::split_totals;
		sum_people(s, sums_before, true);
		break;
	}
}

void population_log::after_step(sys::state const& s, sys::day_step const&) {
	auto const& c = s.container;
	size_t const slots = tag_list.size();
	switch(watching) {
	case watch::none:
		return;
	case watch::totals:
		// Pops may be deleted here, and rows move: the nations' totals are compared, not rows.
		sum_people(s, sums_after, false);
		// A nation of 1000 people before "pop removal" and 990 after it adds -10 to `removed`.
		for(size_t i = 0; i < slots; ++i)
			running[i][size_t(cause)] += sums_after[i] - sums_before[i];
		break;
	case watch::split_totals:
		sum_people(s, sums_after, true);
		for(size_t i = 0; i < slots; ++i) {
			// This branch names its two causes itself, so the `cause` taken from the table plays
			// no part in it.
			running[i][size_t(pop_cause::battle)] += sums_after[i] - sums_before[i];
			running[i][size_t(pop_cause::rebellion)] += sums_after[i + slots] - sums_before[i + slots];
		}
		break;
	case watch::rows:
		// No pop is deleted by a movement, and a new pop takes a new row: row r is the same pop before
		// and after, or a new one that had nobody.
		for(uint32_t r = 0; r < c.pop_size(); ++r) {
			// A row past the end of the copy is a pop the step created, so its whole size counts
			// as arrived.
			float const before = r < sizes_before.size() ? sizes_before[r] : 0.0f;
			float const after = c.pop.size[dcon::pop_id::from_index(int32_t(r))];
			if(after == before)
				continue;
			auto const slot = slot_of_pop(s, r);
			if(slot < 0)
				continue;
			double const d = double(after) - double(before);
			// Emigration keeps both signs apart, a fall for the nation left and a rise for the one
			// reached. For the other causes only rises count: 200 people promoted show as -200 in
			// one pop and +200 in another, and adding both would give 0 instead of 200 moved.
			if(cause == pop_cause::emigration)
				running[size_t(slot)][size_t(d < 0.0 ? pop_cause::emigration : pop_cause::immigration)] += d;
			else if(d > 0.0)
				running[size_t(slot)][size_t(cause)] += d;
		}
		break;
	}
	watching = watch::none;
}

void population_log::print(sys::state const& s, int day, std::FILE* out) {
	map_nations(s);
	std::vector<double> totals;
	sum_people(s, totals, false);
	auto const& c = s.container;
	for(size_t i = 0; i < tag_list.size(); ++i) {
		population_line line;
		line.day = day;
		// A tag without an identity stops at the `&&`, so the lambda never reads a holder for a
		// null id.
		line.exists = identities[i] && [&] {
			auto const n = c.identity_holder.nation[dcon::identity_holder_id(identities[i].value)];
			return n && c.nation_is_valid(n) && c.province_ownership_of_nation(n).size() != 0;
		}();
		line.population = totals[i];
		line.change = totals[i] - last_total[i];
		line.by_cause = running[i];
		double accounted = 0.0;
		for(auto k : net_causes)
			accounted += line.by_cause[size_t(k)];
		// The rest that no measured cause explains. With a change of -50, growth +100 and battle
		// -30, accounted is 70 and `other` is -120. Moves within the nation are left out because
		// they don't alter its total.
		line.by_cause[size_t(pop_cause::other)] = line.change - accounted;
		auto const& b = line.by_cause;
		auto at = [&](pop_cause k) { return b[size_t(k)]; };
		std::fprintf(out,
			"population %d %s%s %.0f change %+.0f: growth %+.0f emigration %+.0f immigration %+.0f battle %+.0f "
			"rebellion %+.0f removed %+.0f other %+.0f; moved within: promotion %.0f internal %.0f colonial %.0f "
			"assimilation %.0f conversion %.0f\n",
			day, tag_list[i].c_str(), line.exists ? "" : " (holds no land)", line.population, line.change,
			at(pop_cause::growth), at(pop_cause::emigration), at(pop_cause::immigration), at(pop_cause::battle),
			at(pop_cause::rebellion), at(pop_cause::removed), at(pop_cause::other), at(pop_cause::promotion),
			at(pop_cause::internal), at(pop_cause::colonial), at(pop_cause::assimilation), at(pop_cause::conversion));
		printed[i].push_back(line);
		// The causes and the base total must restart together, or the next line's change and
		// causes would cover different spans and the gap would land in `other`.
		running[i] = {};
		last_total[i] = totals[i];
	}
}

} // namespace digest
