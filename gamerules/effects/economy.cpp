// Effects on a nation's economy that the economy's services carry out: a factory in the capital's
// state. They draw nothing.
#include "gamerules/economy/budget.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// The factory type in a payload word; none for 0 or a word beyond the factory types.
dcon::factory_type_id factory_type_word(sys::state const& ws, uint16_t word) noexcept {
	return word <= ws.container.factory_type_size() ? dcon::factory_type_id(dcon::factory_type_id::value_base_t(word))
		: dcon::factory_type_id{};
}

} // namespace

// A new factory of the type in the state of the nation's capital, when that state allows one more.
EFFECT_RUN(build_factory_in_capital_state) {
	auto const n = nation_slot(ws, p);
	if(!n)
		return 0;
	auto const s = ws.container.province.state_membership[ws.container.nation.capital[n]];
	if(s)
		(void)economy::try_create_factory_in_state(ws, s, factory_type_word(ws, node[1]));
	return 0;
}

EFFECT_INSTANTIATE(build_factory_in_capital_state)

} // namespace effect
