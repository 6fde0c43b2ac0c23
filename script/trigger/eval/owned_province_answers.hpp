// Answers of the "any / every owned province" scopes of a nation kept while the state stands still:
// a caller that asks many conditions of the same nations from one state (the computer decisions)
// lists the scopes of its conditions, and each such scope, asked for nation n with `this` n and no
// `from`, is answered once per nation for all scopes of the same words until the caller says that
// the state changed.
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
	uint32_t generation = 0;
	// Per kind and nation, the generation of its answer times two plus the answer (generations start
	// at 1: zero is no answer). Threads that test side by side share it: each entry is written whole,
	// and two threads that answer the same entry write the same value.
	std::unique_ptr<std::atomic<uint32_t>[]> answers;
	size_t answers_size = 0;
};

// While alive, the calling thread answers the listed scopes from the list's table. Conditions asked
// meanwhile read the state only, and `this` is always a nation.
class keeping_owned_province_answers {
public:
	explicit keeping_owned_province_answers(owned_province_answers const& answers) noexcept;
	~keeping_owned_province_answers();
	keeping_owned_province_answers(keeping_owned_province_answers const&) = delete;
	keeping_owned_province_answers& operator=(keeping_owned_province_answers const&) = delete;

private:
	owned_province_answers const* outer;
};

} // namespace trigger
