// Draws keyed by the state's game seed, with the current date or a caller's pair as counter.
#include "core/rng.hpp"

#include "core/state.hpp"

namespace rng {

uint64_t random64(sys::state const& state, uint32_t value) {
	return draw64(state.game_seed, state.current_date.value, value);
}

random_pair random128(sys::state const& state, uint32_t value) {
	return draw128(state.game_seed, state.current_date.value, value);
}

uint64_t random64_with_counter(sys::state const& state, uint32_t a, uint32_t b) {
	return draw64(state.game_seed, a, b);
}

random_pair random128_with_counter(sys::state const& state, uint32_t a, uint32_t b) {
	return draw128(state.game_seed, a, b);
}

} // namespace rng
