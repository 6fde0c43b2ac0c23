// Effects on what a nation holds: a good in its stockpile (from a nation or a province scope, for the
// province's owner) and research worth some years of its daily research points. They draw nothing.
#include <algorithm>

#include "gamerules/nations/nations.hpp"
#include "gamerules/effects/frame.hpp"

namespace effect {

namespace {

constexpr float days_per_year = 365.0f;

// A good's stockpile never goes below 0, for any nation.
void add_goods(sys::state& ws, dcon::nation_id n, uint16_t commodity_word, float amount) {
	auto& stockpiles = ws.container.nation.stockpiles;
	auto const good = dcon::commodity_id(uint8_t(commodity_word & 0xFF));
	if(!n || !good || uint32_t(good.index()) >= stockpiles.key_count())
		return;
	float& held = stockpiles.get(n, good);
	held = std::max(0.0f, held + amount);
}

} // namespace

EFFECT_RUN(variable_commodity_name_nation) {
	add_goods(ws, nation_slot(ws, p), node[1], payload_float(node + 2));
	return 0;
}
EFFECT_RUN(variable_commodity_name_province) {
	add_goods(ws, province_owner(ws, province_slot(ws, p)), node[1], payload_float(node + 2));
	return 0;
}
EFFECT_RUN(years_of_research) {
	if(auto const n = nation_slot(ws, p))
		ws.container.nation.research_points[n] +=
			nations::daily_research_points(ws, n) * days_per_year * payload_float(node + 1);
	return 0;
}

EFFECT_INSTANTIATE(variable_commodity_name_nation)
EFFECT_INSTANTIATE(variable_commodity_name_province)
EFFECT_INSTANTIATE(years_of_research)

} // namespace effect
