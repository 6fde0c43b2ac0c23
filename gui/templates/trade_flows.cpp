// The trade flow collectors and the outliner's loops.
#include "gui/templates/trade_flows.hpp"

namespace ui {

namespace {

// A null province or commodity adds nothing, so callers may pass ids they have not checked. The
// entry holds the province's id and is always of the producers' kind.
void add_province_entry(sys::state const& state, dcon::province_id p, dcon::commodity_id commodity,
		std::vector<trade_flow_entry>& items) {
	if(!p || !commodity)
		return;
	if(state.container.province.rgo_actual_production_per_good.get(p, commodity) > 0.0f)
		items.push_back(trade_flow_entry{commodity, trade_flow_province, trade_flow_produced_by, uint16_t(p.value)});
}

// Shared walk behind the two input searches: `wanted` judges the amount in the matching input
// slot. A null state or commodity, or a state without a definition, adds nothing.
template<typename Wanted>
void add_factories_by_input(sys::state const& state, dcon::state_instance_id s, dcon::commodity_id commodity,
		uint8_t list_mode, std::vector<trade_flow_entry>& items, Wanted&& wanted) {
	auto const& c = state.container;
	if(!s || !commodity)
		return;
	auto const owner = c.state_ownership.nation[s];
	auto const definition = c.state_instance.definition[s];
	if(!definition)
		return;
	for(auto p : c.abstract_state_membership_of_state(definition)) {
		// A definition's provinces can belong to several nations, so those with another owner than
		// this state's are passed over.
		if(c.province_ownership.nation[p] != owner)
			continue;
		for(auto fl : c.factory_location_of_province(p)) {
			auto const f = dcon::factory_id(fl);
			auto const type = c.factory.building_type[f];
			if(!type)
				continue;
			auto const& inputs = c.factory_type.inputs[type];
			for(uint32_t i = 0; i < economy::commodity_set::set_size; ++i) {
				if(inputs.commodity_type[i] != commodity.value)
					continue;
				if(wanted(inputs.commodity_amounts[i]))
					items.push_back(trade_flow_entry{commodity, trade_flow_factory, list_mode, uint16_t(f.value)});
				// The first slot naming the commodity decides alone. With amounts 0 and then 5 for
				// the same good, the factory counts as listing it and not as using it, and it is
				// added at most once.
				break;
			}
		}
		// This comes after the province's factories, so each province's entries stay together,
		// with its own resource output last.
		if(list_mode == trade_flow_produced_by)
			add_province_entry(state, p, commodity, items);
	}
}

} // namespace

void add_province_trade_flows(sys::state const& state, dcon::province_id province, dcon::commodity_id match,
		dcon::commodity_id written, uint8_t flow_kind, std::vector<trade_flow_entry>& items) {
	auto const& c = state.container;
	// Only the factory loop needs this test, as `add_province_entry` does its own. Factories are
	// compared with `match`, while the resource output is looked up under `written`.
	if(province) {
		for(auto fl : c.factory_location_of_province(province)) {
			auto const f = dcon::factory_id(fl);
			auto const type = c.factory.building_type[f];
			if(type && c.factory_type.output[type] == match)
				items.push_back(trade_flow_entry{written, trade_flow_factory, flow_kind, uint16_t(f.value)});
		}
	}
	if(flow_kind == trade_flow_produced_by)
		add_province_entry(state, province, written, items);
}

void add_factories_using_commodity(sys::state const& state, dcon::state_instance_id s, dcon::commodity_id commodity,
		uint8_t list_mode, std::vector<trade_flow_entry>& items) {
	add_factories_by_input(state, s, commodity, list_mode, items, [](float amount) { return amount > 0.0f; });
}

void add_factories_listing_commodity(sys::state const& state, dcon::state_instance_id s, dcon::commodity_id commodity,
		uint8_t list_mode, std::vector<trade_flow_entry>& items) {
	// Exactly 0 is the complement of the positive test above for amounts that are not negative, so
	// a factory never appears in both lists for one commodity.
	add_factories_by_input(state, s, commodity, list_mode, items, [](float amount) { return amount == 0.0f; });
}

void add_outliner_factory_constructions(sys::state const& state, dcon::nation_id n, std::vector<outliner_item>& out) {
	if(!n)
		return;
	// The entry's id is that of the construction, to be read together with the entry kind, since
	// ids of different kinds can be the same number.
	for(auto sc : state.container.state_building_construction_of_nation(n))
		out.push_back(outliner_item{uint16_t(dcon::state_building_construction_id(sc).value), outliner_factory_construction, 0});
}

void add_outliner_naval_constructions(sys::state const& state, dcon::nation_id n, std::vector<outliner_item>& out) {
	if(!n)
		return;
	for(auto nc : state.container.province_naval_construction_of_nation(n))
		out.push_back(outliner_item{uint16_t(dcon::province_naval_construction_id(nc).value), outliner_naval_construction, 0});
}

void add_outliner_national_foci(sys::state const& state, dcon::nation_id n, std::vector<outliner_item>& out) {
	if(!n)
		return;
	auto const& c = state.container;
	int32_t const foci = int32_t(c.national_focus_size());
	for(auto s : c.state_ownership_of_nation(n)) {
		auto const focus = c.state_instance.owner_focus[s];
		// Passes over states with no focus and those whose focus lies past the defined ones: with
		// 10 foci, index 9 is kept and index 10 is not. The entry holds the state's id, not the
		// focus's.
		if(focus && focus.index() < foci)
			out.push_back(outliner_item{uint16_t(dcon::state_instance_id(s).value), outliner_national_focus, 0});
	}
}

} // namespace ui
