// What every effect function shares: how a code is defined, the slots read by kind, the scope
// header, the candidate lists of iterating scopes and the random protocol.
//
// Defining a code. Its function lives in the file of its topic, which includes this header, writes
//	EFFECT_RUN(name) { ...body... }
// receiving (node, ws, p, t, f, r_lo, r_hi, chain) and returning the count of random values consumed,
// and ends with EFFECT_INSTANTIATE(name) for each of its codes. Each code is instantiated in exactly
// one file: a second one is a link error, a missing one an undefined symbol of the table.
//
// Slots are object indices (id - 1, -1 for none) whose kind the code implies. A function reads them
// through the accessors below, which give the null id for an index outside the kind's rows (a slot
// holding another kind, a stale index); a function whose target is the null id does nothing.
//
// Random values. A function called with (r_lo = a, r_hi = b) draws with R(a, b) =
// rng::random64_with_counter(ws, a, b), counts one per draw of its own, and hands its members:
//   - once (generic, if, else_if, slot changes, named objects): member k gets (b + s_k, a), s_k being
//     what its elder siblings consumed (execute_scope_members with (a, b));
//   - per candidate j: the member walk with (a, b + S_j), S_j being what earlier candidates' members
//     consumed;
//   - one candidate at random: draw R(a, b), candidate R mod n, the walk with (a, b + 1), 1 + its count;
//   - with a chance (random, random_by_modifier): draw R(a, b) mod 100, the walk with (a, b + 1) when
//     the chance is met; 1 + its count, or 1;
//   - this / from bounces: the walk with (a, b + 1), its count only.
// All additions wrap modulo 2^32.
#pragma once
#include <bit>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "core/rng.hpp"
#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "gamerules/effects/entries.hpp"
#include "script/trigger/eval/evaluator.hpp"

namespace effect {

[[noreturn]] void report_unbuilt_code(uint16_t code);

// The definition of one code; the primary template stands for a code not built yet.
template<uint16_t code>
struct code_def {
	static constexpr bool built = false;
	static uint32_t run(uint16_t const*, sys::state&, int32_t, int32_t, int32_t, uint32_t, uint32_t, uint8_t&) {
		report_unbuilt_code(code);
	}
};

#define EFFECT_RUN(name)                                                                                                \
	template<>                                                                                                          \
	struct code_def<code::name> {                                                                                       \
		static constexpr bool built = true;                                                                             \
		static uint32_t run(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f, uint32_t r_lo,       \
			uint32_t r_hi, uint8_t& chain);                                                                             \
	};                                                                                                                  \
	uint32_t code_def<code::name>::run([[maybe_unused]] uint16_t const* node, [[maybe_unused]] sys::state& ws,        \
		[[maybe_unused]] int32_t p, [[maybe_unused]] int32_t t, [[maybe_unused]] int32_t f,                           \
		[[maybe_unused]] uint32_t r_lo, [[maybe_unused]] uint32_t r_hi, [[maybe_unused]] uint8_t& chain)

template<uint16_t code>
uint32_t entry<code>::run(uint16_t const* node, sys::state& ws, int32_t p, int32_t t, int32_t f, uint32_t r_lo,
	uint32_t r_hi, uint8_t& if_chain_flag) {
	return code_def<code>::run(node, ws, p, t, f, r_lo, r_hi, if_chain_flag);
}
template<uint16_t code>
bool entry<code>::built() noexcept {
	return code_def<code>::built;
}

#define EFFECT_INSTANTIATE(name) template struct entry<code::name>;

// ---- slots by kind ----

// The rows of the kind of Id.
template<typename Id>
uint32_t rows_of(sys::state const& ws) noexcept {
	auto const& c = ws.container;
	if constexpr(std::is_same_v<Id, dcon::nation_id>)
		return c.nation_size();
	else if constexpr(std::is_same_v<Id, dcon::state_instance_id>)
		return c.state_instance_size();
	else if constexpr(std::is_same_v<Id, dcon::province_id>)
		return c.province_size();
	else if constexpr(std::is_same_v<Id, dcon::pop_id>)
		return c.pop_size();
	else if constexpr(std::is_same_v<Id, dcon::rebel_faction_id>)
		return c.rebel_faction_size();
	else
		static_assert(std::is_same_v<Id, dcon::nation_id>, "a slot holds a nation, state, province, pop or faction");
}
// The id of kind Id that slot s names, or the null id when s lies outside the kind's rows in use.
template<typename Id>
Id slot_as(sys::state const& ws, int32_t s) noexcept {
	if(uint32_t(s) >= rows_of<Id>(ws))
		return Id{};
	auto const id = Id::from_index(s);
	if constexpr(std::is_same_v<Id, dcon::nation_id>)
		return ws.container.nation_is_valid(id) ? id : Id{};
	else if constexpr(std::is_same_v<Id, dcon::state_instance_id>)
		return ws.container.state_instance_is_valid(id) ? id : Id{};
	else
		return id;
}
inline dcon::nation_id nation_slot(sys::state const& ws, int32_t s) noexcept {
	return slot_as<dcon::nation_id>(ws, s);
}
inline dcon::state_instance_id state_slot(sys::state const& ws, int32_t s) noexcept {
	return slot_as<dcon::state_instance_id>(ws, s);
}
inline dcon::province_id province_slot(sys::state const& ws, int32_t s) noexcept {
	return slot_as<dcon::province_id>(ws, s);
}
inline dcon::pop_id pop_slot(sys::state const& ws, int32_t s) noexcept {
	return slot_as<dcon::pop_id>(ws, s);
}
inline dcon::rebel_faction_id rebel_slot(sys::state const& ws, int32_t s) noexcept {
	return slot_as<dcon::rebel_faction_id>(ws, s);
}

// The nation owning a province; none for the null province or an unowned one.
inline dcon::nation_id province_owner(sys::state const& ws, dcon::province_id p) noexcept {
	return p ? ws.container.province_ownership.nation[p] : dcon::nation_id{};
}

// ---- payload words ----

// A float stored in two payload words, low word first.
inline float payload_float(uint16_t const* w) noexcept {
	return std::bit_cast<float>(uint32_t(w[0]) | (uint32_t(w[1]) << 16));
}

// The end of a timed modifier: today plus the signed day count of payload word 2. A count reaching
// back before the first day still gives a timed entry (it expires at the next rebuild); only the null
// date means permanent.
inline sys::date expiration_of(sys::state const& ws, uint16_t const* node) noexcept {
	int64_t const day = int64_t(ws.current_date.value) + int16_t(node[2]);
	return sys::date(uint32_t(day < 1 ? 1 : day));
}

// The end of a casus belli granted for `months`: 31 days a month from today; never (the null date)
// for months <= 0.
inline constexpr int32_t cb_days_per_month = 31;
inline sys::date cb_expiration(sys::state const& ws, int32_t months) noexcept {
	return months > 0 ? ws.current_date + cb_days_per_month * months : sys::date{};
}

// The days of a truce of `months` months: 30.5 days a month, unlike the 31 of a casus belli.
inline constexpr float truce_days_per_month = 30.5f;
inline int32_t truce_days(uint16_t months) noexcept {
	return int32_t(float(months) * truce_days_per_month);
}

// ---- the objects a slot holds ----

// The provinces of a state's definition that the state's owner owns, in list order; none for a state
// without owner.
template<typename Visit>
void state_provinces(sys::state const& ws, dcon::state_instance_id s, Visit&& visit) {
	auto const& c = ws.container;
	auto const owner = c.state_ownership.nation[s];
	if(!owner)
		return;
	for(auto p : c.abstract_state_membership_of_state(c.state_instance.definition[s]))
		if(c.province_ownership.nation[p] == owner)
			visit(dcon::province_id(p));
}
// The pops of a province, of a state (by its owned provinces) or of a nation (by its provinces), in order.
template<typename Visit>
void province_pops(sys::state const& ws, dcon::province_id p, Visit&& visit) {
	for(auto q : ws.container.pop_location_of_province(p))
		visit(dcon::pop_id(q));
}
template<typename Visit>
void state_pops(sys::state const& ws, dcon::state_instance_id s, Visit&& visit) {
	state_provinces(ws, s, [&](dcon::province_id p) { province_pops(ws, p, visit); });
}
template<typename Visit>
void nation_pops(sys::state const& ws, dcon::nation_id n, Visit&& visit) {
	for(auto p : ws.container.province_ownership_of_nation(n))
		province_pops(ws, dcon::province_id(p), visit);
}
// Every pop under a slot read as kind Id: the pop itself, or the pops of a province, state or nation.
// An empty or foreign slot holds none.
template<typename Id, typename Visit>
void each_pop(sys::state const& ws, int32_t slot, Visit&& visit) {
	auto const holder = slot_as<Id>(ws, slot);
	if(!holder)
		return;
	if constexpr(std::is_same_v<Id, dcon::pop_id>)
		visit(holder);
	else if constexpr(std::is_same_v<Id, dcon::province_id>)
		province_pops(ws, holder, visit);
	else if constexpr(std::is_same_v<Id, dcon::state_instance_id>)
		state_pops(ws, holder, visit);
	else
		nation_pops(ws, holder, visit);
}

// ---- scope header ----

// The first member of a scope node and the end of its members.
inline uint16_t const* first_member(uint16_t const* node) noexcept {
	return node + 2 + scope_extra_header_words(node[0]);
}
inline uint16_t const* members_end(uint16_t const* node) noexcept {
	return node + node[1] + 1;
}
// The members from `m` to `end` one after another, as execute_scope_members runs a scope's members:
// inline for the iterating scopes, which run the same members once for each candidate.
inline uint32_t execute_members(uint16_t const* m, uint16_t const* end, sys::state& ws, int32_t p, int32_t t,
	int32_t f, uint32_t r_lo, uint32_t r_hi, uint8_t& chain) {
	uint32_t consumed = 0;
	while(m < end) {
		uint16_t const c = m[0] & code_mask;
		ENGINE_ASSERT(c < code_count, "an effect code beyond the table passed the load-time check");
		consumed += effect_functions[c](m, ws, p, t, f, r_hi + consumed, r_lo, chain);
		m += c < first_scope_code ? data_sizes[c] + 1 : m[1] + 1;
	}
	return consumed;
}

inline bool has_limit(uint16_t const* node) noexcept {
	return (node[0] & scope_has_limit) != 0;
}
inline dcon::trigger_key limit_of(uint16_t const* node) noexcept {
	return has_limit(node) ? dcon::trigger_key(node[2]) : dcon::trigger_key{};
}
// The parameter word of the scopes that carry one.
inline uint16_t parameter_of(uint16_t const* node) noexcept {
	return node[has_limit(node) ? 3 : 2];
}
// Whether the limit, if any, holds for primary p with the slots t and f. A limit word of 0 is no limit.
inline bool limit_holds(uint16_t const* node, sys::state const& ws, int32_t p, int32_t t, int32_t f) {
	auto const limit = limit_of(node);
	return !limit || trigger::evaluate(ws, limit, p, t, f);
}

// ---- draws ----

inline uint64_t draw(sys::state const& ws, uint32_t r_lo, uint32_t r_hi) {
	return rng::random64_with_counter(ws, r_lo, r_hi);
}

// ---- candidate lists ----

// The candidates of the iterating scopes running on this thread, one run after another on one stack:
// a scope appends its candidates, walks them by position (nested scopes append behind them) and
// drops them when it ends. Kept between runs, so a scope allocates only when the stack grows.
std::vector<int32_t>& candidate_stack();

// The candidates that one scope gathered, dropped from the stack when it ends.
class candidates {
public:
	candidates() : stack(candidate_stack()), first(stack.size()) { }
	candidates(candidates const&) = delete;
	candidates& operator=(candidates const&) = delete;
	~candidates() { stack.resize(first); }
	void add(int32_t index) { stack.push_back(index); }
	size_t size() const noexcept { return stack.size() - first; }
	int32_t operator[](size_t i) const noexcept { return stack[first + i]; }

private:
	std::vector<int32_t>& stack;
	size_t first;
};

} // namespace effect
