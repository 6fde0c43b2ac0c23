// The orders of the windows' lists, each with a tie-break and keys that are no number last.
#include "gui/templates/sort_orders.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "core/state.hpp"
#include "gamerules/economy/production.hpp"
#include "gamerules/military/units.hpp"
#include "gamerules/population/pop_moves.hpp"
#include "gui/templates/nan_last_order.hpp"
#include "queries/demographics.hpp"
#include "queries/nation_queries.hpp"
#include "script/trigger/eval/evaluator.hpp"
#include "text/names.hpp"
#include "text/resolved.hpp"

namespace ui {

namespace {

// The rank of each row's name among the names of its kind: equal names share a rank.
template<typename Id, typename NameOf>
std::vector<uint32_t> name_ranks(sys::state const& s, uint32_t count, NameOf const& name_of) {
	// Every name is resolved once here, so the sort compares finished strings. The result is
	// indexed by row, not by position in the sorted order.
	std::vector<std::string> names(count);
	std::vector<uint32_t> order(count);
	for(uint32_t i = 0; i < count; ++i) {
		names[i] = text::key_to_plain_string(s, name_of(Id::from_index(int32_t(i))));
		order[i] = i;
	}
	// std::string compares its bytes as unsigned characters, a proper prefix first.
	std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
		// The index decides between equal names only to keep the comparison total; the ranks below
		// come out the same.
		return names[a] != names[b] ? names[a] < names[b] : a < b;
	});
	std::vector<uint32_t> rank(count, 0);
	// Walks the sorted order and raises the rank only where the name changes. Names B, A, B give
	// the order 1, 0, 2 and the ranks 1, 0, 1. Starting at 1 also leaves zero or one row
	// untouched.
	for(uint32_t k = 1; k < count; ++k)
		rank[order[k]] = rank[order[k - 1]] + (names[order[k]] != names[order[k - 1]] ? 1 : 0);
	return rank;
}

template<typename Id>
uint32_t rank_of(std::vector<uint32_t> const& ranks, Id id) noexcept {
	// Shifting real ranks up by one frees 0 for a null id. The id's row must lie within the ranks,
	// so they have to be built for the same kind of id.
	return id ? ranks[size_t(id.index())] + 1 : 0; // no row before every name
}

uint64_t with_tie(uint32_t key, uint32_t tie) noexcept {
	// The key fills the high half, so the tie counts only between equal keys: key 3 with tie 7
	// gives 0x0000000300000007.
	return (uint64_t(key) << 32) | tie;
}

// The one definition of the population window's seventeen keys: each entry's flat key under `key`,
// from the pop's columns and the name ranks of the key.
void fill_pop_keys(sys::state const& s, pop_sort_key key, std::vector<uint32_t> const& ranks,
	std::vector<pop_sort_entry>& entries) {
	auto const& c = s.container;
	// Overwrites only the key; each entry's pop and position stay, which lets pop_list_order
	// refill the keys of entries that are already arranged.
	auto fill = [&](auto const& key_of) {
		for(auto& e : entries)
			e.key = key_of(dcon::pop_id::from_index(int32_t(e.pop)), e.pop, e.position);
	};
	auto by_float = [&](auto const& value) {
		// The pop's id is the tie, so two different pops do not share a whole key and the result
		// does not depend on the order of the list.
		fill([&](dcon::pop_id p, uint32_t id, uint32_t) { return with_tie(nan_last_key(value(p)), id); });
	};
	auto by_rank = [&](auto const& value) {
		fill([&](dcon::pop_id p, uint32_t id, uint32_t) { return with_tie(value(p), id); });
	};
	// The name ranks must have been refreshed for this same key: the four name cases index into
	// them, and the other cases leave them alone.
	switch(key) {
	case pop_sort_key::size:
		by_float([&](dcon::pop_id p) { return c.pop.size[p]; });
		break;
	case pop_sort_key::type:
		by_rank([&](dcon::pop_id p) { return rank_of(ranks, c.pop.poptype[p]); });
		break;
	case pop_sort_key::nationality:
		by_rank([&](dcon::pop_id p) { return rank_of(ranks, c.pop.culture[p]); });
		break;
	case pop_sort_key::religion:
		by_rank([&](dcon::pop_id p) { return rank_of(ranks, c.pop.religion[p]); });
		break;
	case pop_sort_key::location:
		by_rank([&](dcon::pop_id p) { return rank_of(ranks, c.pop_get_province(p)); });
		break;
	case pop_sort_key::militancy:
		by_float([&](dcon::pop_id p) { return c.pop.militancy[p]; });
		break;
	case pop_sort_key::consciousness:
		by_float([&](dcon::pop_id p) { return c.pop.consciousness[p]; });
		break;
	case pop_sort_key::ideology:
		// Ordered by the stored id value, not by name, so no ranks are needed; the same holds for
		// the issue below.
		by_rank([&](dcon::pop_id p) { return uint32_t(c.pop.dominant_ideology[p].value); });
		break;
	case pop_sort_key::issue:
		by_rank([&](dcon::pop_id p) { return uint32_t(c.pop.dominant_issue_option[p].value); });
		break;
	case pop_sort_key::unemployment:
		// The key is the employed share, so ascending order starts with the pops that have
		// proportionally the most people out of work. A pop with size 0 and employment 0 yields no
		// number, which nan_last_key handles.
		by_float([&](dcon::pop_id p) { return c.pop.employment[p] / c.pop.size[p]; });
		break;
	case pop_sort_key::cash:
		by_float([&](dcon::pop_id p) { return c.pop.savings[p]; });
		break;
	case pop_sort_key::subsistence:
		by_float([&](dcon::pop_id p) { return c.pop.life_needs_satisfaction[p]; });
		break;
	case pop_sort_key::everyday:
		by_float([&](dcon::pop_id p) { return c.pop.everyday_needs_satisfaction[p]; });
		break;
	case pop_sort_key::luxury:
		by_float([&](dcon::pop_id p) { return c.pop.luxury_needs_satisfaction[p]; });
		break;
	case pop_sort_key::revolt_risk:
		// In a rebel faction first (larger faction first), then in a movement (larger first), then
		// the rest by larger id; pops of one faction or movement keep the list's order.
		fill([&](dcon::pop_id p, uint32_t id, uint32_t position) {
			// The top two bits hold the group and the lower 30 the complement of the index, so a
			// higher index gives a smaller key. Index 5 gives 0x3FFFFFFA for a faction, 0x7FFFFFFA
			// for a movement and 0xBFFFFFFA for a pop in neither. Larger here means the higher
			// index, not more members.
			constexpr uint32_t low = 0x3FFFFFFFu;
			uint32_t k = (2u << 30) | (low - (id & low));
			// The faction is asked first, so a pop that also belongs to a movement is grouped by
			// its faction.
			if(auto const f = c.pop_get_rebel_faction(p))
				k = low - (uint32_t(f.index()) & low);
			else if(auto const m = c.pop_get_movement(p))
				k = (1u << 30) | (low - (uint32_t(m.index()) & low));
			// The tie is the position in the gathered list instead of the id, so the input order
			// matters for this key.
			return with_tie(k, position);
		});
		break;
	case pop_sort_key::change:
		// Largest growth first, a growth that is no number before every number; equal growth keeps
		// the list's order.
		fill([&](dcon::pop_id p, uint32_t, uint32_t position) {
			float const g = demographics::get_monthly_pop_increase(s, p);
			return with_tie(std::isnan(g) ? 0u : nan_last_key(g, true), position);
		});
		break;
	case pop_sort_key::literacy:
		by_float([&](dcon::pop_id p) { return c.pop.literacy[p]; });
		break;
	// Both callers turn away keys outside the seventeen before coming here, so no entry is sorted
	// on a stale key.
	default:
		break;
	}
}

bool key_before(pop_sort_entry const& a, pop_sort_entry const& b) noexcept {
	// Compares the whole 64 bits, tie included, which is the same order the radix sort produces;
	// the merge in pop_list_order::update relies on that agreement.
	return a.key < b.key;
}

// Sorts by key, equal keys in their order: a radix sort over the key's eight bytes, lowest first,
// skipping a byte that every entry shares. `buffer` is room it may reuse.
void sort_by_key(std::vector<pop_sort_entry>& v, std::vector<pop_sort_entry>& buffer) {
	size_t const n = v.size();
	if(n < 2)
		return;
	// The counts for all eight bytes are taken in one pass. They stay valid while the entries
	// move, because moving entries does not change how often a byte value occurs.
	std::array<std::array<uint32_t, 256>, 8> counts{};
	for(auto const& e : v) {
		for(uint32_t d = 0; d < 8; ++d)
			++counts[d][(e.key >> (8 * d)) & 0xFF];
	}
	// Only the size matters: each pass overwrites the whole target before it is read.
	buffer.resize(n);
	bool in_buffer = false;
	for(uint32_t d = 0; d < 8; ++d) {
		auto& count = counts[d];
		if(count[(v[0].key >> (8 * d)) & 0xFF] == n)
			continue; // the same byte in every entry (v[0] holds one, wherever the entries stand)
		// Source and target change places after each pass that is not skipped.
		auto const& from = in_buffer ? buffer : v;
		auto& to = in_buffer ? v : buffer;
		uint32_t sum = 0;
		// Turns the counts into the first slot of each byte value: counts 2, 0, 3 become 0, 2, 2.
		for(auto& c : count) {
			uint32_t const here = c;
			c = sum;
			sum += here;
		}
		// Going forward keeps entries with an equal byte in their current order. The passes over
		// higher bytes depend on this, or they would undo the order of the lower ones.
		for(auto const& e : from)
			to[count[(e.key >> (8 * d)) & 0xFF]++] = e;
		in_buffer = !in_buffer;
	}
	// After an odd number of passes the result lies in the buffer. Swapping hands it over without
	// copying and leaves the old storage as the buffer.
	if(in_buffer)
		v.swap(buffer);
}

// The entries' pops into `out`, ascending or reversed.
void write_order(std::vector<pop_sort_entry> const& order, bool ascending, std::vector<dcon::pop_id>& out) {
	size_t const n = order.size();
	// The entries hold their own copy of the pop indices, so `out` may be the very list they were
	// made from, as in sort_pop_list.
	out.resize(n);
	// Descending order is the exact mirror of ascending, ties included: of three entries the first
	// goes to slot 2.
	for(size_t i = 0; i < n; ++i)
		out[ascending ? i : n - 1 - i] = dcon::pop_id::from_index(int32_t(order[i].pop));
}

} // namespace

void pop_list_order::name_ranks::refresh(sys::state const& s, pop_sort_key for_key) {
	// The ranks are kept between calls, since resolving and sorting every name is the costly part.
	// The row count is found first, because it is part of the test for whether the kept ranks
	// still fit.
	auto const& c = s.container;
	size_t rows = 0;
	switch(for_key) {
	case pop_sort_key::type:
		rows = c.pop_type_size();
		break;
	case pop_sort_key::nationality:
		rows = c.culture_size();
		break;
	case pop_sort_key::religion:
		rows = c.religion_size();
		break;
	case pop_sort_key::location:
		rows = c.province_size();
		break;
	default:
		// The other keys use no names. Recording the key here makes a later return to a name key
		// fail the test below and rebuild the ranks.
		ranks.clear();
		key = for_key;
		return;
	}
	// Relaxed loads are enough: the counters are only compared with the remembered values and are
	// not used to order access to other data.
	uint32_t const now_loads = s.load_generation.load(std::memory_order_relaxed);
	uint32_t const now_texts = s.localisation_changes.load(std::memory_order_relaxed);
	// All four must match: the key says whose names these are, the two counters reveal a new load
	// or changed texts, and the size catches a different number of rows.
	if(key == for_key && loads == now_loads && texts == now_texts && ranks.size() == rows)
		return;
	key = for_key;
	loads = now_loads;
	texts = now_texts;
	switch(for_key) {
	case pop_sort_key::type:
		// The ui:: is needed, since inside this member the plain name means the struct itself and
		// not the function template.
		ranks = ui::name_ranks<dcon::pop_type_id>(s, uint32_t(rows), [&](dcon::pop_type_id t) { return c.pop_type.name[t]; });
		break;
	case pop_sort_key::nationality:
		ranks = ui::name_ranks<dcon::culture_id>(s, uint32_t(rows), [&](dcon::culture_id t) { return c.culture.name[t]; });
		break;
	case pop_sort_key::religion:
		ranks = ui::name_ranks<dcon::religion_id>(s, uint32_t(rows), [&](dcon::religion_id t) { return c.religion.name[t]; });
		break;
	// Only the location key can arrive here, as the first switch has returned for keys without
	// names.
	default:
		ranks = ui::name_ranks<dcon::province_id>(s, uint32_t(rows), [&](dcon::province_id t) { return c.province.name[t]; });
		break;
	}
}

// The one-off form: it sorts in place and keeps nothing between calls. An unknown key leaves the
// list as it was. Every pop must be valid, because its index is used to read the pop columns.
void sort_pop_list(sys::state const& s, std::vector<dcon::pop_id>& pops, pop_sort_key key, bool ascending) {
	if(uint8_t(key) >= pop_sort_key_count)
		return;
	pop_list_order::name_ranks ranks;
	ranks.refresh(s, key);
	std::vector<pop_sort_entry> entries(pops.size());
	for(size_t i = 0; i < pops.size(); ++i)
		entries[i] = pop_sort_entry{0, uint32_t(pops[i].index()), uint32_t(i)};
	fill_pop_keys(s, key, ranks.ranks, entries);
	std::vector<pop_sort_entry> buffer;
	sort_by_key(entries, buffer);
	write_order(entries, ascending, pops);
}

// The empty key equals none that update accepts, so the next update sorts afresh. The vectors keep
// their capacity for it.
void pop_list_order::clear() noexcept {
	gathered_.clear();
	order_.clear();
	key_ = no_pop_sort_key;
}

// Keeps the last order between calls, because values that change a little leave it nearly sorted.
// The keys are computed anew each time; only the sorting work is saved. The kept entries are
// stored ascending whatever the direction, so flipping the direction alone needs no new sort.
void pop_list_order::update(sys::state const& s, std::vector<dcon::pop_id> const& gathered, pop_sort_key key, bool ascending,
	std::vector<dcon::pop_id>& out) {
	// An unknown key hands back the gathered order and forgets the kept one.
	if(uint8_t(key) >= pop_sort_key_count) {
		clear();
		out = gathered;
		return;
	}
	// The same pops in the same order under the same key: the kept order is checked and repaired.
	// Any other list is sorted afresh, its keys read in the gathered order.
	bool const same = key == key_ && gathered == gathered_;
	// Positions are taken from the gathered list only here. Later repairs reuse them, so the keys
	// that break ties by position give the same result as a fresh sort.
	if(!same) {
		order_.resize(gathered.size());
		for(size_t i = 0; i < gathered.size(); ++i)
			order_[i] = pop_sort_entry{0, uint32_t(gathered[i].index()), uint32_t(i)};
		gathered_ = gathered;
		key_ = key;
	}
	// This must come before the keys are filled, also for an unchanged list, since names may have
	// changed since the last call.
	ranks_.refresh(s, key);
	fill_pop_keys(s, key, ranks_.ranks, order_);
	if(!same) {
		sort_by_key(order_, side_);
		write_order(order_, ascending, out);
		return;
	}
	// Entries out of place against a neighbour are taken out (a few passes) until the rest are in
	// order; they are sorted apart and merged back. When many moved, the whole list is sorted.
	side_.clear();
	// The length of the part still held in `order_`; the entries taken out wait in `side_`, and
	// together they are the whole list.
	size_t len = order_.size();
	for(int32_t pass = 0;; ++pass) {
		// A descent is an entry whose key is smaller than the one before it; none means that the
		// remaining entries are sorted.
		size_t descents = 0;
		for(size_t i = 1; i < len; ++i)
			descents += order_[i].key < order_[i - 1].key ? 1 : 0;
		if(descents == 0)
			break;
		// Each descent takes out at most two entries, so the sum bounds what `side_` would hold
		// after this pass. With 800 entries the limit is 116, so 60 descents at the first check
		// lead to a full sort. At most four passes take entries out.
		if(pass == 4 || side_.size() + 2 * descents > len / 8 + 16) {
			// The removed entries must return before the sort, because `side_` then serves as its
			// scratch room and loses its contents.
			order_.insert(order_.end(), side_.begin(), side_.end());
			sort_by_key(order_, side_);
			write_order(order_, ascending, out);
			return;
		}
		// Reads of order_[i - 1] and order_[i + 1] see their old values: writes go at or below i.
		size_t w = 0;
		for(size_t i = 0; i < len; ++i) {
			// Both sides of a descent go, since either could be the one that moved. Keys 1, 9, 3,
			// 4 lose 9 and 3, leaving 1, 4, which is in order.
			bool const out_of_place = (i > 0 && order_[i].key < order_[i - 1].key) || (i + 1 < len && order_[i + 1].key < order_[i].key);
			if(out_of_place)
				side_.push_back(order_[i]);
			else
				order_[w++] = order_[i];
		}
		// Taking entries out can bring two together that are themselves out of order, hence
		// another check on the shortened list.
		len = w;
		order_.resize(len);
	}
	// `side_` holds the entries to be merged, so the scratch room has to be the separate
	// `buffer_`.
	sort_by_key(side_, buffer_);
	order_.insert(order_.end(), side_.begin(), side_.end());
	// `len` still marks the border between the two sorted runs. Continuing the example, 1, 4 and
	// 3, 9 merge into 1, 3, 4, 9.
	std::inplace_merge(order_.begin(), order_.begin() + std::ptrdiff_t(len), order_.end(), key_before);
	write_order(order_, ascending, out);
}

namespace {

// Largest first when the page is not reversed, smallest first when it is; a key that is no number
// after every number either way.
template<typename Id, typename Key>
void sort_by_page(std::vector<Id>& ids, ledger_page const& page, Key const& key) {
	// The key function runs again for every comparison, so it must return the same value
	// throughout the sort, and costly keys are better worked out beforehand, as sort_by_text does.
	std::sort(ids.begin(), ids.end(), [&](Id a, Id b) {
		if(auto const o = nan_last_compare(key(a), key(b), !page.reversed))
			return o < 0;
		// This tie stays ascending on a reversed page too, so reversing a page does not mirror
		// rows with equal keys.
		return a.index() < b.index(); // equal keys by id, so the order is total
	});
}

} // namespace

namespace {
float nation_total(sys::state const& s, dcon::nation_id n) noexcept {
	auto const& d = s.container.nation.demographics;
	// Without any demographic column there is nothing to read, and the total counts as 0.
	return d.key_count() == 0 ? 0.0f : d.get(n, demographics::key(demographics::total));
}
// The factories in the provinces of the nation's states that the states' owner holds.
int32_t nation_sort_factories(sys::state const& s, dcon::nation_id n) noexcept {
	auto const& c = s.container;
	int32_t count = 0;
	for(auto ownership : c.state_ownership_of_nation(n)) {
		auto const st = dcon::state_instance_id(ownership);
		// The definition lists the provinces of the whole state, including those another nation
		// may hold, so each one's owner is checked before its factories are counted.
		for(auto m : c.abstract_state_membership_of_state(c.state_instance.definition[st])) {
			auto const p = dcon::province_id(m);
			if(c.province_ownership.nation[p] == n)
				count += int32_t(c.factory_location_of_province(p).size());
		}
	}
	return count;
}
} // namespace

namespace {
float province_key(sys::state const& s, dcon::province_id p, int32_t k) noexcept {
	auto const& d = s.container.province.demographics;
	// Only a table without columns is caught; otherwise `k` must be one of its keys.
	return d.key_count() == 0 ? 0.0f : d.get(p, demographics::key(k));
}
// By a text, ascending (the largest-first order of the negated rank among the listed rows) or,
// with `descending`, from Z to A.
template<typename Id, typename Text>
void sort_by_text(std::vector<Id>& ids, ledger_page const& page, uint32_t count, Text const& text_of,
		bool descending = false) {
	// The texts are built once per listed row and turned into numbers, so that sort_by_page can
	// order them and its comparisons touch no strings.
	std::vector<std::string> names;
	names.reserve(ids.size());
	for(auto id : ids)
		names.push_back(text_of(id));
	std::vector<std::string> sorted = names;
	std::sort(sorted.begin(), sorted.end());
	// Indexed by id, not by place in the list, so `count` must cover the index of every listed id;
	// slots of unlisted ids are not read.
	std::vector<float> rank(count + 1, 0.0f);
	// lower_bound finds the first equal text, so equal texts share a rank. Texts b, a, b give 1,
	// 0, 1, negated -1, 0, -1, and largest first then puts a in front.
	for(size_t i = 0; i < ids.size(); ++i)
		rank[size_t(ids[i].index())] = (descending ? 1.0f : -1.0f) *
			float(std::lower_bound(sorted.begin(), sorted.end(), names[i]) - sorted.begin());
	sort_by_page(ids, page, [&](Id id) { return rank[size_t(id.index())]; });
}
} // namespace

void sort_ledger_nations(sys::state const& s, std::vector<dcon::nation_id>& nations, ledger_page const& page) {
	auto const& c = s.container;
	// Most figures are used as they are, so an unreversed page starts with the largest. Keys that
	// should start with the smallest are negated instead of reversed, which keeps values that are
	// no number at the end. An unknown key leaves the list as it was.
	switch(int32_t(page.key)) {
	case ledger_country_name: {
		// Ascending by name: the largest-first order of the negated rank.
		auto const ranks = name_ranks<dcon::nation_id>(s, c.nation_size(),
			[&](dcon::nation_id n) { return text::get_name(s, n); });
		sort_by_page(nations, page, [&](dcon::nation_id n) { return -float(rank_of(ranks, n)); });
		break;
	}
	case ledger_country_status:
		// Negated so that an unreversed page starts with the lowest status value.
		sort_by_page(nations, page, [&](dcon::nation_id n) { return -float(int32_t(nations::get_status(s, n))); });
		break;
	case ledger_country_military_score:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return float(c.nation.military_score[n]); });
		break;
	case ledger_country_industrial_score:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return float(c.nation.industrial_score[n]); });
		break;
	case ledger_country_total_pop:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return nation_total(s, n); });
		break;
	case ledger_country_province_count:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return float(c.nation.owned_province_count[n]); });
		break;
	case ledger_country_factory_count:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return float(nation_sort_factories(s, n)); });
		break;
	case ledger_country_leadership:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return c.nation.leadership_points[n]; });
		break;
	case ledger_country_literacy:
		sort_by_page(nations, page, [&](dcon::nation_id n) {
			auto const& d = c.nation.demographics;
			// With fewer than six columns every nation gets 0 and the order falls back to the ids.
			if(d.key_count() < 6)
				return 0.0f;
			// The column holds a sum over the people, so it is divided by their number; the lower
			// bound of 1 avoids dividing by zero for a nation without people.
			return d.get(n, demographics::key(demographics::literacy)) / std::max(nation_total(s, n), 1.0f);
		});
		break;
	case ledger_country_divisions:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return float(c.nation.active_regiments[n]); });
		break;
	case ledger_country_government:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return float(c.nation.government_type[n].value); });
		break;
	case ledger_country_national_value:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return float(c.nation.national_value[n].value); });
		break;
	case ledger_country_ruling_party:
		// Here an unreversed page runs from Z to A. A nation without a ruling party has an empty
		// text, which ranks below every name and so comes last, or first once reversed.
		sort_by_text(nations, page, c.nation_size(), [&](dcon::nation_id n) {
			auto const party = c.nation.ruling_party[n];
			return party ? text::key_to_plain_string(s, c.political_party.name[party]) : std::string();
		}, true);
		break;
	case ledger_country_ruling_ideology:
		sort_by_page(nations, page, [&](dcon::nation_id n) {
			auto const party = c.nation.ruling_party[n];
			// The null check comes first because the ideology column can only be read for an
			// existing party; without one the key is 0.
			return party ? float(c.political_party.ideology[party].value) : 0.0f;
		});
		break;
	case ledger_country_prestige:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return nations::prestige_score(s, n); });
		break;
	// The GDP columns show no figure of their own: they order as the total score does.
	case ledger_country_gdp:
	case ledger_country_gdp_per_capita:
	case ledger_country_totalscore:
		sort_by_page(nations, page, [&](dcon::nation_id n) {
			return float(c.nation.industrial_score[n]) + float(c.nation.military_score[n]) + nations::prestige_score(s, n);
		});
		break;
	case ledger_country_ships:
		sort_by_page(nations, page, [&](dcon::nation_id n) { return float(military::total_ships(s, n)); });
		break;
	default:
		break;
	}
}

void sort_ledger_provinces(sys::state const& s, std::vector<dcon::province_id>& provinces, ledger_page const& page) {
	auto const& c = s.container;
	// Turns a summed column into an average per person: 500 over 1000 people gives 0.5. An empty
	// province divides by 1 instead of 0.
	auto const per_total = [&](dcon::province_id p, int32_t k) {
		return province_key(s, p, k) / std::max(province_key(s, p, demographics::total), 1.0f);
	};
	switch(int32_t(page.key)) {
	case ledger_province_name:
		sort_by_text(provinces, page, c.province_size(),
			[&](dcon::province_id p) { return text::key_to_plain_string(s, c.province.name[p]); });
		break;
	case ledger_state_name:
		sort_by_text(provinces, page, c.province_size(),
			[&](dcon::province_id p) { return text::get_province_state_name(s, p); });
		break;
	// The province page shares this key, and the literacy key below, with the nation page; here
	// they read the province's own columns.
	case ledger_country_total_pop:
		sort_by_page(provinces, page, [&](dcon::province_id p) { return province_key(s, p, demographics::total); });
		break;
	case ledger_militancy:
		sort_by_page(provinces, page, [&](dcon::province_id p) { return per_total(p, demographics::militancy); });
		break;
	case ledger_consciousness:
		sort_by_page(provinces, page, [&](dcon::province_id p) { return per_total(p, demographics::consciousness); });
		break;
	case ledger_country_literacy:
		sort_by_page(provinces, page, [&](dcon::province_id p) { return per_total(p, demographics::literacy); });
		break;
	case ledger_religion:
		// Negated, so an unreversed page starts with the lowest id value; religions, issues and
		// ideologies are ordered by id and not by name.
		sort_by_page(provinces, page, [&](dcon::province_id p) { return -float(c.province.dominant_religion[p].value); });
		break;
	case ledger_culture:
		// A province without a dominant culture has an empty text and so leads an unreversed page.
		sort_by_text(provinces, page, c.province_size(), [&](dcon::province_id p) {
			auto const k = c.province.dominant_culture[p];
			return k ? text::key_to_plain_string(s, c.culture.name[k]) : std::string();
		});
		break;
	case ledger_issue:
		sort_by_page(provinces, page, [&](dcon::province_id p) { return -float(c.province.dominant_issue_option[p].value); });
		break;
	case ledger_ideology:
		sort_by_page(provinces, page, [&](dcon::province_id p) { return -float(c.province.dominant_ideology[p].value); });
		break;
	case ledger_goods:
		sort_by_page(provinces, page, [&](dcon::province_id p) { return float(c.province.rgo[p].value); });
		break;
	case ledger_output:
		sort_by_page(provinces, page, [&](dcon::province_id p) {
			auto const g = c.province.rgo[p];
			// Production is stored per good, so a province without one has no column to read and
			// counts as 0.
			return g ? c.province.rgo_actual_production_per_good.get(p, g) : 0.0f;
		});
		break;
	case ledger_income:
		sort_by_page(provinces, page, [&](dcon::province_id p) { return c.province.rgo_full_profit[p]; });
		break;
	case ledger_employed:
		sort_by_page(provinces, page, [&](dcon::province_id p) {
			// Employment is stored per good, so the key is the sum over every good and not just
			// the one the province is listed with.
			float sum = 0.0f;
			for(auto k : c.commodity_range())
				sum += c.province.rgo_employment_per_good.get(p, k);
			return sum;
		});
		break;
	case ledger_rgo_level:
		sort_by_page(provinces, page, [&](dcon::province_id p) {
			float sum = 0.0f;
			// The effective size depends on the owner as well as the province, so the owner is
			// looked up before the goods are summed.
			auto const owner = c.province_ownership.nation[p];
			for(auto k : c.commodity_range())
				sum += economy::rgo_effective_size(s, owner, p, k);
			return sum;
		});
		break;
	default:
		break;
	}
}

void sort_ledger_factories(sys::state const& s, std::vector<dcon::factory_id>& factories, ledger_page const& page) {
	auto const& c = s.container;
	switch(int32_t(page.key)) {
	case ledger_state_name: {
		// Ascending by the state name of each factory's province, ranked once.
		std::vector<std::string> names;
		names.reserve(factories.size());
		for(auto f : factories)
			names.push_back(text::get_province_state_name(s, c.factory_get_province(f)));
		std::vector<std::string> sorted = names;
		std::sort(sorted.begin(), sorted.end());
		// The same scheme as sort_by_text, with the rank indexed by factory id. Factories of
		// equally named states share a rank and then stand in id order.
		std::vector<float> rank(c.factory_size() + 1, 0.0f);
		for(size_t i = 0; i < factories.size(); ++i)
			rank[size_t(factories[i].index())] =
				-float(std::lower_bound(sorted.begin(), sorted.end(), names[i]) - sorted.begin());
		sort_by_page(factories, page, [&](dcon::factory_id f) { return rank[size_t(f.index())]; });
		break;
	}
	case ledger_goods:
		sort_by_page(factories, page, [&](dcon::factory_id f) {
			// Ordered by the id value of the good that the factory's type makes, not by the good's
			// name.
			return float(c.factory_type.output[c.factory.building_type[f]].value);
		});
		break;
	case ledger_output:
		sort_by_page(factories, page, [&](dcon::factory_id f) { return c.factory.actual_production[f]; });
		break;
	case ledger_income:
		sort_by_page(factories, page, [&](dcon::factory_id f) { return c.factory.full_profit[f]; });
		break;
	case ledger_employed: {
		float const per_level = s.defines.bramo_factory_per_level_employment;
		float const share = s.economy_definitions.craftsmen_fraction;
		sort_by_page(factories, page, [&](dcon::factory_id f) {
			// Workers at full staffing times the staffed fraction, where `share` weighs the
			// primary workers against the secondary. With a share of 0.8, primary 0.5 and
			// secondary 1.0 the fraction is 0.6.
			return per_level * float(c.factory.level[f]) *
				(share * c.factory.primary_employment[f] + (1.0f - share) * c.factory.secondary_employment[f]);
		});
		break;
	}
	case ledger_factory_level:
		sort_by_page(factories, page, [&](dcon::factory_id f) { return float(c.factory.level[f]); });
		break;
	default:
		break;
	}
}

void sort_nations_by_influence(sys::state const& s, std::vector<dcon::nation_id>& nations, dcon::nation_id great_power,
		bool descending) {
	auto const& c = s.container;
	auto const influence = [&](dcon::nation_id n) {
		// A nation without a relationship to this great power counts as having no influence.
		auto const r = c.find_gp_relationship(n, great_power);
		return r ? c.gp_relationship.influence[r] : 0.0f;
	};
	// The arguments are swapped to put the largest influence first; the reversal below then serves
	// the ascending case.
	std::sort(nations.begin(), nations.end(),
		[&](dcon::nation_id a, dcon::nation_id b) { return nan_last_compare(influence(b), influence(a)) < 0; });
	if(!descending)
		std::reverse(nations.begin(), nations.end());
}

void sort_decisions(sys::state const& s, std::vector<dcon::decision_id>& decisions, dcon::nation_id player) {
	auto const& c = s.container;
	int32_t const slot = player.index();
	auto const allowed = [&](dcon::decision_id d) {
		auto const allow = c.decision.allow[d];
		// A decision without a condition counts as allowed. The player's index fills both of the
		// first two slots, and -1 the last.
		return !allow || trigger::evaluate(s, allow, slot, slot, -1);
	};
	// Each decision's condition is evaluated once, not once per comparison.
	std::vector<std::pair<uint8_t, dcon::decision_id>> keyed;
	keyed.reserve(decisions.size());
	for(auto d : decisions)
		keyed.emplace_back(uint8_t(allowed(d) ? 0 : 1), d);
	// Allowed decisions carry 0 and so come first; within each group the lower id leads, which
	// keeps the list steady while no condition changes.
	std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) {
		return a.first != b.first ? a.first < b.first : a.second.index() < b.second.index();
	});
	for(size_t i = 0; i < keyed.size(); ++i)
		decisions[i] = keyed[i].second;
}

void sort_naval_provinces(sys::state const& s, std::vector<dcon::province_id>& provinces) {
	auto const& c = s.container;
	auto const count = [&](dcon::province_id p) {
		auto const list = c.province_naval_construction_of_province(p);
		// The constructions form a range that is walked to be counted, and this happens for each
		// comparison, so they must not change during the sort.
		return size_t(std::distance(list.begin(), list.end()));
	};
	std::sort(provinces.begin(), provinces.end(), [&](dcon::province_id a, dcon::province_id b) {
		size_t const ka = count(a);
		size_t const kb = count(b);
		// Fewest constructions first, so provinces without any lead the list; equal counts go by
		// id.
		return ka != kb ? ka < kb : a.index() < b.index();
	});
}

} // namespace ui
