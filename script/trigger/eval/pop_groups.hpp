// Conditions of pops answered once per group of pops that they cannot tell apart.
//
// A pop's condition (the pop as primary and `this`, the empty `from`) often reads only a few things
// of it: its type, culture or religion, or values of its province, its state or its province's owner.
// pop_group_reads finds, from the codes of a condition, which of those it reads; every pop for which
// those are the same gets the same answer, since conditions only read the state. A condition that
// reads anything else of the pop (its literacy, militancy, needs, or `this` or `from`), or a code
// whose reads are not listed here, is answered for each pop on its own.
//
// A pop_group_memo keeps the answers by condition and group for the pops that one task walks while
// the state stands still, the members of an and / or group each for its own group of pops; the value modifiers it gives are evaluate_multiplicative_modifier and
// evaluate_additive_modifier bit for bit (the same segments in the same order, with the same answers).
// It lives on the caller's stack: one per task, never shared, never kept across a change of the state.
#pragma once
#include <cstdint>
#include <memory>

#include "core/container_types.hpp"

namespace sys {
struct state;
}

namespace trigger {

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

class pop_group_memo {
public:
	explicit pop_group_memo(sys::state const& ws) noexcept : ws(ws) { }
	pop_group_memo(pop_group_memo const&) = delete;
	pop_group_memo& operator=(pop_group_memo const&) = delete;

	// evaluate(ws, key, pop, pop, -1); key 0 gives false.
	[[nodiscard]] bool holds(dcon::trigger_key key, int32_t pop) noexcept;
	// evaluate_multiplicative_modifier(ws, key, pop, pop, -1) and the additive one.
	[[nodiscard]] float multiplicative(dcon::value_modifier_key key, int32_t pop) noexcept;
	[[nodiscard]] float additive(dcon::value_modifier_key key, int32_t pop) noexcept;

	// Conditions answered from the memo, and conditions evaluated, since it was made.
	[[nodiscard]] uint32_t hits() const noexcept { return found; }
	[[nodiscard]] uint32_t misses() const noexcept { return made; }

	// Enough for the conditions of every pop type's weights in one task, so that the pops of a group
	// meet their answers again after the other types' pops between them.
	static constexpr uint32_t read_slots = 1u << 15;
	static constexpr uint32_t answer_slots = 1u << 16;

private:
	// The group of the pop for a condition with the given reads: a pop read as a whole is its own.
	[[nodiscard]] uint64_t group_of(uint8_t reads, int32_t pop) noexcept;
	// The reads of the node at word `at` of the condition data.
	[[nodiscard]] uint8_t reads_of(uint32_t at) noexcept;
	[[nodiscard]] bool node_holds(uint16_t const* node, int32_t pop) noexcept;
	void look_at(int32_t pop) noexcept;

	sys::state const& ws;
	// The ids of the last pop asked about.
	int32_t pop_row = -1;
	uint32_t type = 0, culture = 0, religion = 0, nation = 0, state = 0, province = 0;
	bool fits = false; // whether the ids fit the group's fields

	// Kept by the node's place in the condition data (plus 1; 0: empty).
	struct read_slot {
		uint32_t key;
		uint8_t reads;
	};
	struct answer_slot {
		uint32_t key;
		bool answer;
		uint64_t group;
	};
	// Made on the first question and cleared a chunk of slots at a time where first used, so that a
	// task that asks little pays little.
	static constexpr uint32_t chunk_slots = 64;
	struct tables {
		read_slot reads[read_slots];
		answer_slot answers[answer_slots];
		uint64_t reads_cleared[read_slots / chunk_slots / 64];
		uint64_t answers_cleared[answer_slots / chunk_slots / 64];
	};
	template<typename Slot>
	[[nodiscard]] static Slot& slot_at(Slot* slots, uint64_t* cleared, uint32_t i) noexcept;
	std::unique_ptr<tables> kept;
	uint32_t found = 0;
	uint32_t made = 0;
};

} // namespace trigger
