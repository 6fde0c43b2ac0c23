// The iterating scopes for one slot triple: one candidate enumerator per set, and the common
// procedure that tests the candidates four at a time through the gathered table.
#include <algorithm>
#include <atomic>
#include <span>
#include <utility>
#include <vector>

#include "queries/nation_queries.hpp"
#include "queries/province_kinds.hpp"
#include "script/trigger/eval/lanes.hpp"
#include "script/trigger/eval/leaf_words.hpp"
#include "script/trigger/eval/owned_province_answers.hpp"

namespace trigger {

namespace {

// Tests the candidates that `enumerate` hands to its visitor, in groups of four. Any: true at the
// first group with a passing candidate. Every: false at the first group with a failing one. No
// candidate at all: false for both. Lanes holding -1 (an entry whose object is none) never count.
template<typename Enumerate>
bool over_candidates(uint16_t const* node, sys::state const& ws, int32_t t, int32_t f, Enumerate&& enumerate) {
	bool const any = (node[0] & is_existence_scope) != 0;
	int32_t group[4] = {-1, -1, -1, -1};
	int32_t filled = 0;
	bool entries = false;
	bool decided = false;
	auto test_group = [&]() {
		if(filled == 1 && group[0] != -1) {
			// A lone candidate (a province's one core holder, say): the scalar form gives its lane's
			// answer without the four-lane set-up.
			bool const result = evaluate_scope_members(node, ws, group[0], t, f);
			decided = any ? result : !result;
		} else {
			ve::int_vector const lanes(group[0], group[1], group[2], group[3]);
			auto const result = evaluate_scope_members_gathered(node, ws, gathered_slots(lanes), t, f);
			auto const valid = ve::lanes_below(filled) & (lanes != ve::int_vector(-1));
			decided = any ? ve::any(result & valid) : ve::any(and_not(valid, result));
		}
		filled = 0;
		group[0] = group[1] = group[2] = group[3] = -1;
	};
	enumerate([&](int32_t candidate) {
		entries = true;
		group[filled++] = candidate;
		if(filled == 4)
			test_group();
		return !decided;
	});
	if(!decided && filled > 0)
		test_group();
	if(!entries)
		return false;
	return any ? decided : !decided;
}

template<typename Visit>
void neighbor_provinces(sys::state const& ws, dcon::province_id p, Visit&& visit) {
	auto const& c = ws.container;
	for(auto row : c.province_adjacency_of_connected_provinces(p)) {
		if((c.province_adjacency.type[row] & 8) != 0)
			continue;
		auto q = c.province_adjacency_get_connected_provinces(row, 0);
		if(q == p)
			q = c.province_adjacency_get_connected_provinces(row, 1);
		if(!visit(q.index()))
			return;
	}
}

// The provinces of a state's definition that the state's owner owns.
template<typename Visit>
void state_owned_provinces(sys::state const& ws, dcon::state_instance_id s, Visit&& visit) {
	auto const& c = ws.container;
	auto const owner = c.state_ownership.nation[s];
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		if(c.province_ownership.nation[p] != owner)
			continue;
		if(!visit(p))
			return;
	}
}

} // namespace

dcon::province_id first_adjacent_sea_zone(sys::state const& ws, dcon::province_id p) noexcept {
	auto const& c = ws.container;
	for(auto row : c.province_adjacency_of_connected_provinces(p)) {
		for(int end = 0; end < 2; ++end) {
			auto const q = c.province_adjacency_get_connected_provinces(row, end);
			if(provinces::is_sea(ws, q))
				return q;
		}
	}
	return dcon::province_id{};
}

bool evaluate_over_neighbor_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	return over_candidates(node, ws, t, f, [&](auto&& visit) { neighbor_provinces(ws, dcon::province_id::from_index(p), visit); });
}

bool evaluate_over_neighbor_countries(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	auto const n = dcon::nation_id::from_index(p);
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto row : c.nation_adjacency_of_connected_nations(n)) {
			auto const& ends = c.nation_adjacency.connected_nations[row];
			if(!visit((ends[0] == n ? ends[1] : ends[0]).index()))
				return;
		}
	});
}

bool evaluate_over_war_enemies(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	auto const n = dcon::nation_id::from_index(p);
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto own : c.war_participant_of_nation(n)) {
			bool const side = c.war_participant.is_attacker.get(own);
			for(auto other : c.war_participant_of_war(c.war_participant.war[own])) {
				if(c.war_participant.is_attacker.get(other) == side || c.war_participant.nation[other] == n)
					continue;
				if(!visit(c.war_participant.nation[other].index()))
					return;
			}
		}
	});
}

bool evaluate_over_great_powers(uint16_t const* node, sys::state const& ws, int32_t, int32_t t, int32_t f) {
	auto const& c = ws.container;
	int32_t const limit = int32_t(nations::great_nations_count(ws));
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		int32_t count = 0;
		for(auto n : ws.nations_by_rank) {
			if(count >= limit)
				return;
			if(!c.nation.is_great_power.get(n))
				continue;
			++count;
			if(!visit(n.index()))
				return;
		}
	});
}

bool evaluate_over_state_owned_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		state_owned_provinces(ws, dcon::state_instance_id::from_index(p), [&](dcon::province_id q) { return visit(q.index()); });
	});
}

namespace {

// The any-core scope that is the only member of an any-owned-province scope, or null.
uint16_t const* sole_any_core_member(uint16_t const* node) noexcept {
	if(!(node[0] & is_existence_scope) || node[1] < 2)
		return nullptr;
	uint16_t const* const m = node + 2;
	bool const sole = node_length(m) == int32_t(node[1]) - 1;
	return sole && (m[0] & code_mask) == codes::x_core_scope_province && (m[0] & is_existence_scope) ? m : nullptr;
}

// The core holders of the provinces nation p owns, province by province (a holder may repeat), until
// visit(holder) gives false.
template<typename Visit>
void owned_provinces_core_holders(sys::state const& ws, int32_t p, Visit&& visit) {
	auto const& c = ws.container;
	for(auto q : c.province_ownership_of_nation(dcon::nation_id::from_index(p))) {
		for(auto row : c.core_of_province(q)) {
			auto const holder = c.identity_holder.nation[c.core.identity[row]];
			if(holder && !visit(holder.index()))
				return;
		}
	}
}

// Any core holder of any province the nation owns passes the any-core scope's members. The holders
// repeat from province to province (the owner, its neighbours), and conditions only read the state,
// so each holder is tested once: the answer of the province-by-province walk.
bool any_core_holder_of_owned(uint16_t const* any_core, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	constexpr uint32_t kept = 32;
	int32_t tested[kept];
	uint32_t count = 0;
	bool found = false;
	owned_provinces_core_holders(ws, p, [&](int32_t h) {
		bool seen = false;
		for(uint32_t k = 0; k < count && !seen; ++k)
			seen = tested[k] == h;
		if(seen)
			return true;
		found = evaluate_scope_members(any_core, ws, h, t, f);
		if(count < kept)
			tested[count++] = h;
		return !found;
	});
	return found;
}

} // namespace

namespace {

// What members read of `this` and `from`: as this_read, and besides only the culture of the pop in
// `this` (which an owned-province scope's kept answers may be keyed by).
enum class this_use : uint8_t { nothing, owner_of_province, nation, pop_culture, other };

this_use combine_uses(this_use a, this_use b) noexcept {
	if(a == this_use::nothing)
		return b;
	if(b == this_use::nothing || a == b)
		return a;
	return this_use::other;
}

this_use members_this_use(uint16_t const* scope) noexcept;

// The codes listed were read for it: the leaves read their primary alone, or `this` only through the
// nation behind it or as the culture of the pop in it, and never `from`; the scopes move the primary
// only and pass `this` and `from` on.
this_use node_this_use(uint16_t const* node) noexcept {
	switch(node[0] & code_mask) {
	case codes::port_province:
	case codes::life_rating_province:
	case codes::terrain_province:
	case codes::continent_province:
	case codes::is_coastal_province:
	case codes::is_overseas_province:
	case codes::is_colonial_province:
	case codes::is_capital_province:
	case codes::has_pop_type_province:
	case codes::is_greater_power_nation:
	case codes::civilized_nation:
	case codes::rank_nation:
		return this_use::nothing;
	case codes::is_core_province_this_province:
	case codes::is_primary_culture_nation_this_province:
		return this_use::owner_of_province;
	case codes::is_core_province_this_nation:
	case codes::is_primary_culture_nation_this_nation:
		return this_use::nation;
	case codes::is_primary_culture_nation_this_pop:
	case codes::is_accepted_culture_nation_this_pop:
		return this_use::pop_culture;
	case codes::generic_scope:
	case codes::owner_scope_province:
	case codes::owner_scope_state:
	case codes::x_owned_province_scope_nation:
	case codes::x_core_scope_province:
		return members_this_use(node);
	default:
		return this_use::other;
	}
}

this_use members_this_use(uint16_t const* scope) noexcept {
	this_use r = this_use::nothing;
	uint16_t const* const end = scope + 1 + scope[1];
	for(uint16_t const* m = scope + 2; m < end && r != this_use::other; m += node_length(m))
		r = combine_uses(r, node_this_use(m));
	return r;
}

} // namespace

this_read members_this_read(uint16_t const* scope) noexcept {
	switch(members_this_use(scope)) {
	case this_use::nothing:
		return this_read::nothing;
	case this_use::owner_of_province:
		return this_read::owner_of_province;
	case this_use::nation:
		return this_read::nation;
	default:
		return this_read::other;
	}
}

namespace {

// Not inlined, so that a caller without kept answers reaches it by a jump (other steps of the day ask
// the owned-province scopes thousands of times).
[[gnu::noinline]] bool over_nation_owned_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	if(auto const any_core = sole_any_core_member(node); any_core)
		return any_core_holder_of_owned(any_core, ws, p, t, f);
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto q : c.province_ownership_of_nation(dcon::nation_id::from_index(p)))
			if(!visit(q.index()))
				return;
	});
}

// The answers the calling thread keeps (none: every scope is walked), and the generation it keeps.
thread_local owned_province_answers const* kept_answers = nullptr;
thread_local uint32_t kept_generation = 0;

// Generations are unique over every list, so that a table entry is never taken for a later state;
// 31 bits of them are kept.
std::atomic<uint32_t> last_generation{0};
uint32_t next_generation() noexcept {
	uint32_t const g = (last_generation.fetch_add(1, std::memory_order_relaxed) + 1) & 0x7FFF'FFFFu;
	return g == 0 ? 1u : g;
}

size_t node_hash(uint16_t const* node, size_t mask) noexcept {
	return size_t((uint64_t(reinterpret_cast<uintptr_t>(node)) * 0x9E37'79B9'7F4A'7C15ull) >> 32) & mask;
}

void list_owned_province_scopes(uint16_t const* node, std::vector<owned_province_answers::scope>& out) {
	if((node[0] & code_mask) < first_scope_code)
		return;
	if((node[0] & code_mask) == codes::x_owned_province_scope_nation)
		out.push_back({node, 0});
	uint16_t const* const end = node + 1 + node[1];
	for(uint16_t const* m = first_member(node); m < end; m += node_words(m))
		list_owned_province_scopes(m, out);
}

} // namespace

void owned_province_answers::clear() noexcept {
	scopes.clear();
	kinds = 0;
	nations = 0;
	cultures = 0;
	generation = 0;
}

void owned_province_answers::add_condition(sys::state const& ws, dcon::trigger_key key) {
	if(key)
		list_owned_province_scopes(condition_node(ws, key), scopes);
}

void owned_province_answers::finish(sys::state const& ws) {
	auto const words = [](uint16_t const* node) { return std::span<uint16_t const>(node, size_t(node_length(node))); };
	auto const before = [&](scope const& a, scope const& b) {
		auto const x = words(a.node);
		auto const y = words(b.node);
		return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end());
	};
	// Sorted by words, the scopes of the same words stand together and take one kind; then by address.
	std::sort(scopes.begin(), scopes.end(), [&](scope const& a, scope const& b) {
		return before(a, b) || (!before(b, a) && a.node < b.node);
	});
	kinds = 0;
	for(size_t i = 0; i < scopes.size(); ++i) {
		if(i > 0 && before(scopes[i - 1], scopes[i]))
			++kinds;
		scopes[i].kind = kinds;
	}
	kinds += scopes.empty() ? 0u : 1u;
	// Each kind's key from what its members read (the same words read the same).
	nations = ws.container.nation_size();
	cultures = ws.container.culture_size();
	kind_keys.assign(kinds, owned_answer_key::self);
	kind_first.assign(size_t(kinds) + 1, 0);
	for(auto const& x : scopes) {
		auto const use = members_this_use(x.node);
		kind_keys[x.kind] = use == this_use::nothing ? owned_answer_key::nation
			: use == this_use::pop_culture            ? owned_answer_key::nation_and_pop_culture
													  : owned_answer_key::self;
	}
	// A kind kept per culture takes a row of cultures per nation while the table stays within
	// most_kept_answers entries; past that it is kept for a nation asked for itself only.
	for(uint32_t k = 0; k < kinds; ++k) {
		if(kind_keys[k] == owned_answer_key::nation_and_pop_culture &&
			kind_first[k] + size_t(nations) * (size_t(cultures) + size_t(kinds - k - 1)) > most_kept_answers)
			kind_keys[k] = owned_answer_key::self;
		kind_first[k + 1] = kind_first[k] + size_t(nations) * (kind_keys[k] == owned_answer_key::nation_and_pop_culture ? cultures : 1u);
	}
	scopes.erase(std::unique(scopes.begin(), scopes.end(), [](scope const& a, scope const& b) { return a.node == b.node; }),
		scopes.end());
	size_t slots = 16;
	while(slots < 2 * scopes.size())
		slots *= 2;
	by_node.assign(slots, scope{nullptr, 0});
	for(auto const& x : scopes) {
		size_t at = node_hash(x.node, slots - 1);
		while(by_node[at].node)
			at = (at + 1) & (slots - 1);
		by_node[at] = x;
	}
	size_t const size = kind_first[kinds];
	if(answers_size < size) {
		answers.reset(new std::atomic<uint32_t>[size]);
		answers_size = size;
	}
	generation = next_generation();
}

int32_t owned_province_answers::kind_of(uint16_t const* node) const noexcept {
	if(by_node.empty())
		return -1;
	size_t const mask = by_node.size() - 1;
	for(size_t at = node_hash(node, mask);; at = (at + 1) & mask) {
		if(by_node[at].node == node)
			return int32_t(by_node[at].kind);
		if(!by_node[at].node)
			return -1;
	}
}

void owned_province_answers::forget() noexcept {
	generation = next_generation();
}

keeping_owned_province_answers::keeping_owned_province_answers(owned_province_answers const& answers) noexcept
	: keeping_owned_province_answers(&answers, answers.generation) { }

keeping_owned_province_answers::keeping_owned_province_answers(owned_province_answers const* answers, uint32_t generation) noexcept
	: outer(kept_answers), outer_generation(kept_generation) {
	if(!answers)
		return;
	ENGINE_ASSERT(answers->kind_first.size() == size_t(answers->kinds) + 1 && generation != 0,
		"the listed scopes are sorted before answers are kept, under a generation of their own");
	kept_answers = answers;
	kept_generation = generation;
}

keeping_owned_province_answers::~keeping_owned_province_answers() {
	kept_answers = outer;
	kept_generation = outer_generation;
}

namespace {

// The distinct core holders of a nation's owned provinces, in the order the walk meets them, kept on
// the thread for the answers and generation it keeps (the state stands still meanwhile), so that the
// scopes of several kinds or pop cultures asked of one nation walk its provinces and cores once. A
// list is made under the serial of the answers and generation it was made for.
struct kept_core_holders {
	owned_province_answers const* answers = nullptr;
	uint32_t generation = 0;
	uint32_t serial = 0;
	std::vector<uint32_t> made; // per nation: the serial of its list
	std::vector<uint32_t> first;
	std::vector<uint32_t> count;
	std::vector<int32_t> holders;
};
thread_local kept_core_holders core_holders_of_thread;

// Where the nation's list begins in the thread's holders, and its length.
std::pair<uint32_t, uint32_t> owned_core_holders(owned_province_answers const& k, uint32_t generation, sys::state const& ws,
	int32_t p) {
	auto& m = core_holders_of_thread;
	if(m.answers != &k || m.generation != generation || m.serial == 0) {
		m.answers = &k;
		m.generation = generation;
		if(++m.serial == 0) {
			std::fill(m.made.begin(), m.made.end(), 0u);
			m.serial = 1;
		}
		m.holders.clear();
	}
	if(m.made.size() < k.nations) {
		m.made.resize(k.nations, 0u);
		m.first.resize(k.nations);
		m.count.resize(k.nations);
	}
	auto const n = size_t(uint32_t(p));
	if(m.made[n] != m.serial) {
		size_t const first = m.holders.size();
		owned_provinces_core_holders(ws, p, [&](int32_t h) {
			if(std::find(m.holders.begin() + std::ptrdiff_t(first), m.holders.end(), h) == m.holders.end())
				m.holders.push_back(h);
			return true;
		});
		m.first[n] = uint32_t(first);
		m.count[n] = uint32_t(m.holders.size() - first);
		m.made[n] = m.serial;
	}
	return {m.first[n], m.count[n]};
}

// The scope walked while answers are kept: a sole any-core scope over the nation's kept core holders,
// each tested once in the order the walk meets them (as any_core_holder_of_owned tests them). The
// holders are read by place: a scope nested in the members adds other nations' lists meanwhile.
bool walked_while_kept(owned_province_answers const& k, uint32_t generation, uint16_t const* node, sys::state const& ws,
	int32_t p, int32_t t, int32_t f) {
	auto const any_core = sole_any_core_member(node);
	if(!any_core)
		return over_nation_owned_provinces(node, ws, p, t, f);
	auto const [first, count] = owned_core_holders(k, generation, ws, p);
	for(uint32_t i = first; i < first + count; ++i)
		if(evaluate_scope_members(any_core, ws, core_holders_of_thread.holders[i], t, f))
			return true;
	return false;
}

// The scope's answer from the table when it holds one of the kept generation for the nation (and
// the key its members read); else walked, and kept where its key allows.
[[gnu::noinline]] bool kept_over_nation_owned_provinces(owned_province_answers const& k, uint32_t generation,
	uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	if(uint32_t(p) >= k.nations)
		return over_nation_owned_provinces(node, ws, p, t, f);
	int32_t const kind = k.kind_of(node);
	if(kind < 0)
		return walked_while_kept(k, generation, node, ws, p, t, f);
	size_t at = k.kind_first[size_t(kind)];
	switch(k.kind_keys[size_t(kind)]) {
	case owned_answer_key::nation:
		at += uint32_t(p);
		break;
	case owned_answer_key::nation_and_pop_culture: {
		auto const& c = ws.container;
		uint32_t const culture = uint32_t(t) < c.pop_size() ? uint32_t(c.pop.culture[dcon::pop_id::from_index(t)].index()) : ~0u;
		if(culture >= k.cultures)
			return walked_while_kept(k, generation, node, ws, p, t, f);
		at += size_t(uint32_t(p)) * k.cultures + culture;
		break;
	}
	case owned_answer_key::self:
		if(p != t || f != -1)
			return walked_while_kept(k, generation, node, ws, p, t, f);
		at += uint32_t(p);
		break;
	}
	auto& entry = k.answers[at];
	uint32_t const kept = entry.load(std::memory_order_relaxed);
	if(kept >> 1 == generation)
		return (kept & 1u) != 0;
	bool const answer = walked_while_kept(k, generation, node, ws, p, t, f);
	entry.store(generation << 1 | (answer ? 1u : 0u), std::memory_order_relaxed);
	return answer;
}

} // namespace

// A scope the thread keeps answers for is answered from the table where its key allows.
bool evaluate_over_nation_owned_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	if(auto const* const k = kept_answers) [[unlikely]]
		return kept_over_nation_owned_provinces(*k, kept_generation, node, ws, p, t, f);
	return over_nation_owned_provinces(node, ws, p, t, f);
}

bool evaluate_over_core_holders(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto row : c.core_of_province(dcon::province_id::from_index(p))) {
			auto const holder = c.identity_holder.nation[c.core.identity[row]];
			if(!holder)
				continue;
			if(!visit(holder.index()))
				return;
		}
	});
}

bool evaluate_over_core_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	auto const identity = c.identity_holder_of_nation(dcon::nation_id::from_index(p));
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto row : c.core_of_identity(identity))
			if(!visit(c.core.province[row].index()))
				return;
	});
}

bool evaluate_over_states(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto s : c.state_ownership_of_nation(dcon::nation_id::from_index(p)))
			if(!visit(s.index()))
				return;
	});
}

bool evaluate_over_substates(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto subject : c.overlord_of_ruler(dcon::nation_id::from_index(p))) {
			if(!c.nation.is_substate.get(subject))
				continue;
			if(!visit(subject.index()))
				return;
		}
	});
}

bool evaluate_over_sphere_members(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto row : c.gp_relationship_of_great_power(dcon::nation_id::from_index(p))) {
			if((c.gp_relationship.status[row] & 7) != 5)
				continue;
			if(!visit(c.gp_relationship.influence_target[row].index()))
				return;
		}
	});
}

bool evaluate_over_province_pops(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto q : c.pop_location_of_province(dcon::province_id::from_index(p)))
			if(!visit(q.index()))
				return;
	});
}

bool evaluate_over_state_pops(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		state_owned_provinces(ws, dcon::state_instance_id::from_index(p), [&](dcon::province_id q) {
			for(auto pop : c.pop_location_of_province(q))
				if(!visit(pop.index()))
					return false;
			return true;
		});
	});
}

bool evaluate_over_nation_pops(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto q : c.province_ownership_of_nation(dcon::nation_id::from_index(p)))
			for(auto pop : c.pop_location_of_province(q))
				if(!visit(pop.index()))
					return;
	});
}

bool evaluate_over_state_definition_provinces(uint16_t const* node, sys::state const& ws, int32_t, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto q : c.abstract_state_membership_of_state(scope_parameter<codes::x_provinces_in_variable_region>(node)))
			if(!visit(q.index()))
				return;
	});
}

bool evaluate_over_all_countries(uint16_t const* node, sys::state const& ws, int32_t, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(uint32_t i = 0; i < c.nation_size(); ++i) {
			auto const n = dcon::nation_id::from_index(int32_t(i));
			if(c.nation._index[n] != n || c.nation.owned_province_count[n] == 0)
				continue;
			if(!visit(int32_t(i)))
				return;
		}
	});
}

bool evaluate_over_state_neighbor_provinces(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const& c = ws.container;
	auto const s = dcon::state_instance_id::from_index(p);
	std::vector<int32_t> seen;
	seen.reserve(32);
	for(auto q : c.abstract_state_membership_of_state(c.state_instance.definition[s])) {
		if(c.province.state_membership[q] != s)
			continue;
		neighbor_provinces(ws, q, [&](int32_t other) {
			for(auto x : seen)
				if(x == other)
					return true;
			seen.push_back(other);
			return true;
		});
	}
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto q : seen)
			if(!visit(q))
				return;
	});
}

bool evaluate_over_region_provinces(uint16_t const* node, sys::state const& ws, int32_t, int32_t t, int32_t f) {
	auto const& c = ws.container;
	return over_candidates(node, ws, t, f, [&](auto&& visit) {
		for(auto row : c.region_membership_of_region(scope_parameter<codes::x_provinces_in_variable_region_proper>(node)))
			if(!visit(c.region_membership.province[row].index()))
				return;
	});
}

} // namespace trigger
