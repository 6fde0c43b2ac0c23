// Answers of the "any / every owned province" scopes of a nation kept while the state stands still:
// a caller that asks many conditions of the same nations from one state (the computer decisions, the
// movement plans) lists the scopes of its conditions, and each such scope is answered once per nation
// (and what its members read of `this`, see owned_answer_key) for all scopes of the same words until
// the caller says that the state changed.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/container_types.hpp"

namespace sys {
struct state;
}

namespace trigger {

// How the answers of the scopes of the same words are kept: per nation where their members read
// neither `this` nor `from`; per nation and culture of the pop in `this` where they read of `this`
// only that culture and nothing of `from`; else only for a nation asked for itself (`this` the
// nation, no `from`), and walked for any other `this` or `from`.
enum class owned_answer_key : uint8_t { nation, nation_and_pop_culture, self };

class owned_province_answers {
public:
	// Forgets the scopes listed before and every kept answer.
	void clear() noexcept;
	// Lists the owned-province scopes of a condition (nested ones too); key 0 has none.
	void add_condition(sys::state const& ws, dcon::trigger_key key);
	// Sorts the listed scopes into sets of the same words; the answers may be kept from then on.
	void finish(sys::state const& ws);
	// The state changed: every kept answer is forgotten.
	void forget() noexcept;

	// The kind of a listed scope's node, or -1.
	[[nodiscard]] int32_t kind_of(uint16_t const* node) const noexcept;

	struct scope {
		uint16_t const* node;
		uint32_t kind; // scopes of the same words share a kind
	};
	std::vector<scope> scopes;
	// The listed nodes by a hash of their address, open addressed (null: free).
	std::vector<scope> by_node;
	uint32_t kinds = 0;
	uint32_t nations = 0;
	uint32_t cultures = 0;
	uint32_t generation = 0;
	// Per kind: its key, and where its entries begin in `answers` (kinds + 1 of them): one per nation,
	// or per nation a row of one per culture (while the table stays within most_kept_answers).
	static constexpr size_t most_kept_answers = size_t(1) << 22;
	std::vector<owned_answer_key> kind_keys;
	std::vector<size_t> kind_first;
	// Per kind and key, the generation of its answer times two plus the answer (generations start at
	// 1: zero is no answer). Threads that test side by side share it: each entry is written whole, and
	// two threads that answer the same entry write the same value.
	std::unique_ptr<std::atomic<uint32_t>[]> answers;
	size_t answers_size = 0;
};

// While alive, the calling thread answers the listed scopes from the list's table, with the answers
// of its generation (the list's own, or one the caller gives for a still state of its own; a null
// list: every scope is walked). Conditions asked meanwhile read the state only.
class keeping_owned_province_answers {
public:
	explicit keeping_owned_province_answers(owned_province_answers const& answers) noexcept;
	keeping_owned_province_answers(owned_province_answers const* answers, uint32_t generation) noexcept;
	~keeping_owned_province_answers();
	keeping_owned_province_answers(keeping_owned_province_answers const&) = delete;
	keeping_owned_province_answers& operator=(keeping_owned_province_answers const&) = delete;

private:
	owned_province_answers const* outer;
	uint32_t outer_generation;
};

} // namespace trigger
