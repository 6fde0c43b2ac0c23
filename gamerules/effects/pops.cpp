// Effects on pops: savings, size, type, location, literacy, consciousness and militancy, of one pop or
// of every pop of a province, a state or a nation. The scaled forms weigh a change of militancy or
// consciousness by the pop's support for an issue option or an ideology, or by its unemployment. They
// write the pops' own values only and recompute no totals (the daily rules read the new values), and
// they draw nothing.
#include <algorithm>
#include <type_traits>

#include "queries/demographics.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

// ---- savings, size, type, location, literacy ----

// Savings never go below 0.
void add_savings(sys::state& ws, int32_t slot, float amount) {
	each_pop<dcon::pop_id>(ws, slot, [&](dcon::pop_id q) {
		float const v = ws.container.pop.savings[q] + amount;
		ws.container.pop.savings[q] = v < 0.0f ? 0.0f : v;
	});
}
template<typename Id>
void scale_size(sys::state& ws, int32_t slot, float factor) {
	each_pop<Id>(ws, slot, [&](dcon::pop_id q) { ws.container.pop.size[q] *= factor; });
}

// ---- militancy and consciousness ----

// Both are kept in [0, 10].
enum class mood { militancy, consciousness };
inline constexpr float mood_limit = 10.0f;

template<mood m>
void raise(sys::state& ws, dcon::pop_id q, float change) {
	auto& value = m == mood::militancy ? ws.container.pop.militancy[q] : ws.container.pop.consciousness[q];
	value = std::clamp(value + change, 0.0f, mood_limit);
}
template<typename Id, mood m>
void raise_by(sys::state& ws, int32_t slot, float amount) {
	each_pop<Id>(ws, slot, [&](dcon::pop_id q) { raise<m>(ws, q, amount); });
}
// Weighted by the pop's support for what `key` names (an ideology or an issue option).
template<typename Id, mood m>
void raise_by_support(sys::state& ws, int32_t slot, dcon::pop_demographic_key_key key, float factor) {
	auto const& support = ws.container.pop.demographics;
	if(key.value == 0 || key.value > support.key_count())
		return;
	each_pop<Id>(ws, slot, [&](dcon::pop_id q) { raise<m>(ws, q, factor * support.get(q, key)); });
}
// Weighted by the pop's unemployed share. A lone pop is skipped when its size is 0, the pops of a wider
// scope when their size is not above 0.
template<typename Id, mood m>
void raise_by_unemployment(sys::state& ws, int32_t slot, float factor) {
	auto const& pops = ws.container.pop;
	each_pop<Id>(ws, slot, [&](dcon::pop_id q) {
		float const size = pops.size[q];
		bool const skip = std::is_same_v<Id, dcon::pop_id> ? size == 0.0f : !(size > 0.0f);
		if(!skip)
			raise<m>(ws, q, factor * (size - pops.employment[q]) / size);
	});
}
dcon::pop_demographic_key_key option_key(sys::state const& ws, uint16_t word) noexcept {
	auto const option = dcon::issue_option_id(word);
	return option ? demographics::pop_key(ws, option) : dcon::pop_demographic_key_key{};
}
// An ideology word carries the id in its low byte.
dcon::pop_demographic_key_key ideology_key(sys::state const& ws, uint16_t word) noexcept {
	auto const ideology = dcon::ideology_id(uint8_t(word & 0xFF));
	return ideology ? demographics::pop_key(ws, ideology) : dcon::pop_demographic_key_key{};
}

} // namespace

EFFECT_RUN(money_pop) {
	add_savings(ws, p, payload_float(node + 1));
	return 0;
}

EFFECT_RUN(reduce_pop_pop) {
	scale_size<dcon::pop_id>(ws, p, payload_float(node + 1));
	return 0;
}
EFFECT_RUN(reduce_pop_province) {
	scale_size<dcon::province_id>(ws, p, payload_float(node + 1));
	return 0;
}
EFFECT_RUN(reduce_pop_state) {
	scale_size<dcon::state_instance_id>(ws, p, payload_float(node + 1));
	return 0;
}
EFFECT_RUN(reduce_pop_nation) {
	scale_size<dcon::nation_id>(ws, p, payload_float(node + 1));
	return 0;
}

// The pop leaves its province's pop list for the new one's; nothing else about it changes.
EFFECT_RUN(move_pop) {
	auto const q = pop_slot(ws, p);
	auto const to = province_slot(ws, int32_t(node[1]) - 1);
	if(q && to)
		ws.container.pop_location_set_province(q, to);
	return 0;
}
EFFECT_RUN(pop_type) {
	auto const q = pop_slot(ws, p);
	auto const type = dcon::pop_type_id(uint8_t(node[1] & 0xFF));
	if(q && type && uint32_t(type.index()) < ws.container.pop_type_size())
		ws.container.pop.poptype[q] = type;
	return 0;
}

EFFECT_RUN(literacy) {
	if(auto const q = pop_slot(ws, p)) {
		auto& value = ws.container.pop.literacy[q];
		value = std::clamp(value + payload_float(node + 1), 0.0f, 1.0f);
	}
	return 0;
}

// A fixed change of militancy or consciousness for one pop, or for every pop of a province, state or nation.
#define EFFECT_MOOD(what, suffix, id)                                                                                   \
	EFFECT_RUN(what##_##suffix) {                                                                                       \
		raise_by<dcon::id, mood::what>(ws, p, payload_float(node + 1));                                                 \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(what##_##suffix)
EFFECT_MOOD(consciousness, pop, pop_id)
EFFECT_MOOD(consciousness, province, province_id)
EFFECT_MOOD(consciousness, state, state_instance_id)
EFFECT_MOOD(consciousness, nation, nation_id)
EFFECT_MOOD(militancy, pop, pop_id)
EFFECT_MOOD(militancy, province, province_id)
EFFECT_MOOD(militancy, state, state_instance_id)
EFFECT_MOOD(militancy, nation, nation_id)
#undef EFFECT_MOOD

// The scaled changes: by an issue option (its word, then the factor), by an ideology (likewise) or by
// unemployment (the factor alone).
#define EFFECT_SCALED(what, suffix, id)                                                                                 \
	EFFECT_RUN(scaled_##what##_issue_##suffix) {                                                                        \
		raise_by_support<dcon::id, mood::what>(ws, p, option_key(ws, node[1]), payload_float(node + 2));                \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_RUN(scaled_##what##_ideology_##suffix) {                                                                     \
		raise_by_support<dcon::id, mood::what>(ws, p, ideology_key(ws, node[1]), payload_float(node + 2));              \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_RUN(scaled_##what##_unemployment_##suffix) {                                                                 \
		raise_by_unemployment<dcon::id, mood::what>(ws, p, payload_float(node + 1));                                    \
		return 0;                                                                                                       \
	}                                                                                                                   \
	EFFECT_INSTANTIATE(scaled_##what##_issue_##suffix)                                                                  \
	EFFECT_INSTANTIATE(scaled_##what##_ideology_##suffix)                                                               \
	EFFECT_INSTANTIATE(scaled_##what##_unemployment_##suffix)
EFFECT_SCALED(militancy, pop, pop_id)
EFFECT_SCALED(militancy, province, province_id)
EFFECT_SCALED(militancy, state, state_instance_id)
EFFECT_SCALED(militancy, nation, nation_id)
EFFECT_SCALED(consciousness, pop, pop_id)
EFFECT_SCALED(consciousness, province, province_id)
EFFECT_SCALED(consciousness, state, state_instance_id)
EFFECT_SCALED(consciousness, nation, nation_id)
#undef EFFECT_SCALED

EFFECT_INSTANTIATE(money_pop)
EFFECT_INSTANTIATE(reduce_pop_pop)
EFFECT_INSTANTIATE(reduce_pop_province)
EFFECT_INSTANTIATE(reduce_pop_state)
EFFECT_INSTANTIATE(reduce_pop_nation)
EFFECT_INSTANTIATE(move_pop)
EFFECT_INSTANTIATE(pop_type)
EFFECT_INSTANTIATE(literacy)

} // namespace effect
