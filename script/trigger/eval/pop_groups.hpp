// Conditions of pops answered once per group of pops that they cannot tell apart.
//
// A pop's condition (the pop as primary and `this`, the empty `from`) often reads only a few things
// of it: its type, culture or religion, or values of its province, its state or its province's owner.
// pop_group_reads finds, from the codes of a condition, which of those it reads; every pop for which
// those are the same gets the same answer, since conditions only read the state. A condition that
// reads anything else of the pop (its literacy, militancy, needs, or `this` or `from`), or a code
// whose reads are not listed here, is answered for each pop on its own.
//
// A pop_condition_plan splits, once for the stored conditions, every condition that is a conjunction
// into its members (any other condition is one member), keeps each distinct member once, and sorts a
// condition's members by the place their reads need: nothing (the date), the pop's owner, its state,
// its province, its type, its culture, its religion (a member reading one of these three alone), or
// the pop itself (anything else of it, or more than one of the three); pops asked in lanes ask them
// in another order: the type first (one answer for lanes of one type), the date, the culture, the
// religion, the pop, the state, the province, the owner. It also writes each value
// modifier as a program: its segments with a condition, each with its factor and its members, read
// straight through without looking anything up. pop_group_conditions then answers a member once for
// each place it is asked for, however many conditions share it: its answer is kept with a tag of the
// place (the id of the owner, state, province, type, culture or religion; for the pop's own members
// the visit of the pop), and serves every later pop of that place until a member's answer for
// another place of its kind replaces it; for pops asked in lanes, a member of the owner or of the
// province keeps its answer for every owner or province the object saw (in a pop_group_epoch, that
// its thread's objects of the epoch saw; one written as the pop's scope to its owner or province is
// evaluated as that scope's members for the owner or province itself), a member that compares the
// type, culture or religion with one id is answered once for the lanes of that id and once for the
// others, and a segment's members are asked only for the lanes that no member answered already
// fails; lanes all of one type fold each value modifier by a program made for that type, without the
// members that the type or the date fix (a comparison of the pop's type with one id, a year or
// month condition), which the thread keeps while the plan stands and its year and month members
// answer alike. The value modifiers it gives are evaluate_multiplicative_modifier and
// evaluate_additive_modifier bit for bit (the same segments folded in the same order, with the same
// answers: conditions only read the state).
// One object per task, on the caller's stack, never shared, never kept across a change of the state
// or of the stored conditions.
#pragma once
#include <cstdint>
#include <vector>

#include "core/container_types.hpp"

namespace sys {
struct state;
struct value_modifier_segment;
}

namespace trigger {

// Which stored conditions something was made from: a load, or conditions or value modifiers stored
// since, change it, and what was made from the old ones is made anew.
struct stored_conditions_mark {
	uint16_t const* words = nullptr;
	size_t word_count = 0;
	size_t key_count = 0;
	sys::value_modifier_segment const* segments = nullptr;
	size_t segment_count = 0;
	size_t modifier_count = 0;
	uint32_t load_generation = 0;

	stored_conditions_mark() = default;
	explicit stored_conditions_mark(sys::state const& ws) noexcept;
	[[nodiscard]] bool operator==(stored_conditions_mark const&) const noexcept = default;
};

// What a condition reads of its pop, as bits.
namespace pop_reads {
inline constexpr uint8_t none = 0;
inline constexpr uint8_t type = 1;
inline constexpr uint8_t culture = 2;
inline constexpr uint8_t religion = 4;
inline constexpr uint8_t nation = 8;    // the owner of the pop's province
inline constexpr uint8_t state = 16;    // the pop's state
inline constexpr uint8_t province = 32; // the pop's province
inline constexpr uint8_t pop = 64;      // anything else: the pop itself
} // namespace pop_reads

// The reads of the condition node with the pop as primary and `this` and the empty `from`.
[[nodiscard]] uint8_t pop_group_reads(uint16_t const* node) noexcept;
// The place (shared_place) of the members of a scope read as conditions of the pop (a scope to the
// pop in `this`): what those reads fix of the pop, as pop_group_reads gives them.
[[nodiscard]] uint32_t shared_place_of_pop_members(uint16_t const* scope) noexcept;

// The split conditions; made and kept by pop_condition_plan_of.
struct pop_condition_plan;
// A thread's answers of members for lanes of pops.
struct lane_answers;

// The plan of the state's stored conditions, made when first asked and again when the stored
// conditions or value modifiers have changed since (or the world was replaced). Safe to call from
// several threads; the plan stays valid while the stored conditions stand.
[[nodiscard]] pop_condition_plan const& pop_condition_plan_of(sys::state const& ws);
// Whether a condition of the value modifier reads a pop's support shares (true for a modifier the
// plan does not know).
[[nodiscard]] bool modifier_reads_pop_support(pop_condition_plan const& plan, dcon::value_modifier_key key) noexcept;

// The count of shared members the plan lists for the candidate plans below.
[[nodiscard]] uint32_t candidate_member_count(pop_condition_plan const& plan) noexcept;
// The count of those members of a place with ids (shared_place).
[[nodiscard]] uint32_t candidate_place_members(pop_condition_plan const& plan, uint32_t place) noexcept;
// The count of candidate rows of all candidate plans together (their answers_at and answer_rows).
[[nodiscard]] uint32_t candidate_answer_rows(pop_condition_plan const& plan) noexcept;
// The count of candidate plans (their plan_index runs below it).
[[nodiscard]] uint32_t candidate_plan_count(pop_condition_plan const& plan) noexcept;

struct candidate_segments;
// The planned segments of a pop type's migration weights (its migration_target over the provinces
// of one owner, its country_migration_target over nations) made with the plan, or null for any other
// value modifier.
[[nodiscard]] candidate_segments const* stored_candidate_plan(pop_condition_plan const& plan, dcon::value_modifier_key key,
	bool same_owner) noexcept;

// While one lives, nothing that the pops' conditions read changes in the state (its maker knows:
// a section of the day whose tasks write only what no condition reads). The objects made meanwhile
// for that state share their thread's answers kept by id, one after another: a member answered for an
// owner or a province by one loop's object serves the next loop's. Not nested; the state outlives it.
class pop_group_epoch {
public:
	explicit pop_group_epoch(sys::state& ws) noexcept;
	~pop_group_epoch();
	pop_group_epoch(pop_group_epoch const&) = delete;
	pop_group_epoch& operator=(pop_group_epoch const&) = delete;

private:
	sys::state& ws;
};

class pop_group_conditions {
public:
	explicit pop_group_conditions(sys::state const& ws);
	pop_group_conditions(pop_group_conditions const&) = delete;
	pop_group_conditions& operator=(pop_group_conditions const&) = delete;

	// evaluate(ws, key, pop, this_slot, -1); key 0 gives false. Pops of one place asked one after
	// another share the most; any order gives the same answers.
	[[nodiscard]] bool holds(dcon::trigger_key key, int32_t pop, int32_t this_slot) noexcept;
	[[nodiscard]] bool holds(dcon::trigger_key key, int32_t pop) noexcept {
		return holds(key, pop, pop);
	}
	// evaluate_multiplicative_modifier(ws, key, pop, this_slot, -1) and the additive one.
	[[nodiscard]] float multiplicative(dcon::value_modifier_key key, int32_t pop, int32_t this_slot) noexcept;
	[[nodiscard]] float multiplicative(dcon::value_modifier_key key, int32_t pop) noexcept {
		return multiplicative(key, pop, pop);
	}
	[[nodiscard]] float additive(dcon::value_modifier_key key, int32_t pop, int32_t this_slot) noexcept;
	[[nodiscard]] float additive(dcon::value_modifier_key key, int32_t pop) noexcept {
		return additive(key, pop, pop);
	}

	// Pops asked together, lane i for the pop of row rows[i] (at most max_lanes of them) with
	// this_slots[i] in `this` (each pop its own where this_slots is null). The value modifiers below
	// then give, for every lane set in `lanes`, out[i] = evaluate_multiplicative_modifier(ws, key,
	// rows[i], this_slots[i], -1) (or the additive one) bit for bit, and leave the other lanes of out
	// as they were. Each segment is walked once for all the lanes, and a member is answered once for
	// all the lanes of one place (or kept from earlier pops of that place); the lanes of one modifier
	// should be pops of one type, whose weights it is.
	static constexpr uint32_t max_lanes = 64;
	void look_at_lanes(int32_t const* rows, int32_t const* this_slots, uint32_t count) noexcept;
	void multiplicative_lanes(dcon::value_modifier_key key, uint64_t lanes, float* out) noexcept;
	void additive_lanes(dcon::value_modifier_key key, uint64_t lanes, float* out) noexcept;

	// The pop's own support shares were written since the last question: the members that read a
	// pop's shares are asked again. Nothing else is forgotten.
	void forget_support_answers() noexcept;

	// Members answered from what was kept, and members evaluated, since it was made.
	[[nodiscard]] uint32_t hits() const noexcept { return found; }
	[[nodiscard]] uint32_t misses() const noexcept { return made; }

private:
	void look_at(int32_t pop, int32_t this_slot) noexcept;
	// The member of reference `ref` (its index times 8 plus its place) for the slots looked at: its
	// kept answer when it was evaluated for the same place, else evaluated and kept.
	[[nodiscard]] bool member_holds(uint32_t ref, int32_t pop, int32_t this_slot) noexcept {
		uint32_t const answer = kept[ref >> 3];
		if((answer >> 1) == tags[ref & 7]) {
			++found;
			return (answer & 1) != 0;
		}
		return evaluate_member(ref, pop, this_slot);
	}
	template<bool multiply>
	[[nodiscard]] float fold(uint32_t at, int32_t pop, int32_t this_slot) noexcept;
	[[gnu::noinline]] bool evaluate_member(uint32_t ref, int32_t pop, int32_t this_slot) noexcept;
	// The lanes among `want` for which the member of reference `ref` holds, answered for those of
	// them not answered yet since look_at_lanes.
	[[nodiscard]] uint64_t member_lanes(uint32_t ref, uint64_t want) noexcept;
	// Finds the lanes' groups of one place.
	void group_lanes(uint32_t place) noexcept;
	// The slot of the place's table of groups that holds the group of `tag`, or the empty slot
	// where its probe ends when no lane has that tag.
	[[nodiscard]] uint32_t group_slot_of(uint32_t place, uint32_t tag) const noexcept;
	void take_rows_by_id(lane_answers& answers) noexcept;
	// The rows of the groups of a place kept by id, begun anew where they are another object's.
	void fix_rows(uint32_t place) noexcept;
	// fix_rows for every place grouped in the look, after another object on the thread used the rows.
	void claim_rows() noexcept;
	[[nodiscard]] uint32_t type_of_lanes() noexcept;
	[[nodiscard]] uint32_t const* reduced_lane_program(uint32_t modifier, uint32_t at) noexcept;
	template<bool multiply>
	void fold_lanes(uint32_t const* program, uint64_t lanes, float* out) noexcept;
	template<bool multiply>
	void modifier_lanes(dcon::value_modifier_key key, uint64_t lanes, float* out) noexcept;

	sys::state const& ws;
	pop_condition_plan const& plan;
	// The slots last looked at.
	int32_t pop_row = -1;
	int32_t this_row = -1;
	// Per place, the tag of the slots last looked at: the place's id plus 1, or for the pop's own
	// members the count of changes of the slots (from 1).
	uint32_t tags[8] = {};
	uint32_t last_visit = 0;
	// Per member: the tag it was evaluated for times 2 plus its answer (0: never evaluated).
	std::vector<uint32_t> kept;

	// The lanes looked at: their rows and, per place, each lane's group (the lanes of one id of the
	// place), each group's lanes, tag and first lane. The pop's own place has a group per lane.
	static constexpr uint32_t places = 8;
	int32_t lane_rows[max_lanes] = {};
	int32_t lane_this[max_lanes] = {};
	uint32_t lane_count = 0;
	uint8_t lane_group[places][max_lanes] = {};
	uint64_t group_lanes_of[places][max_lanes] = {};
	uint32_t group_tags[places][max_lanes] = {};
	uint8_t group_first_lane[places][max_lanes] = {};
	// Per place but the pop's own, the groups by their tags: an open-addressed table at most half
	// full, by the top bits of a tag's hash (no_group: an empty slot).
	static constexpr uint32_t group_slots = 2 * max_lanes;
	static constexpr uint8_t no_group = 0xFF;
	uint8_t group_slot[places][group_slots];
	// Per place kept by id, where each group's row begins in the thread's rows by id, and the row
	// itself, begun anew for this object (its number at the head) when the place was grouped or the
	// object took the rows back from another (claim_rows); each place's count of groups.
	uint32_t group_row_at[places][max_lanes] = {};
	uint64_t* group_row[places][max_lanes];
	uint32_t group_count[places] = {};
	// The places whose groups are found for the lanes looked at, as bits.
	uint8_t grouped_places = 0;
	// The tag of the lanes' one type, 0 where they have none, ~0 until found (type_of_lanes).
	uint32_t lanes_type = ~0u;
	// This object's latest look at lanes: the number its thread gave it. The thread keeps, per
	// member, the look its lane answers belong to and those answers (see pop_groups.cpp).
	uint32_t lanes_look = 0;
	lane_answers* lane_store = nullptr;
	// The object's number for the thread's rows by id (0: not taken yet), and where each place's rows
	// begin and how many words a row takes.
	uint64_t object_number = 0;
	uint32_t row_base[places] = {};
	uint32_t row_words[places] = {};
	uint32_t found = 0;
	uint32_t made = 0;
};

} // namespace trigger
