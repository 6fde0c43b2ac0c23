// Filled containers hold arbitrary numbers in their pooled records; a file whose records name objects
// that do not exist is refused when read. Tests that write such a world keep the records in range.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "core/state.hpp"

namespace stream_test {

// Rewrites every item of one pooled list property, row by row.
template<typename Id, typename List, typename Fix>
inline void fix_lists(List& list, uint32_t rows, Fix&& fix) {
	for(uint32_t i = 0; i < rows; ++i) {
		auto const id = Id::from_index(int32_t(i));
		auto const held = list.get(id);
		std::vector items(held.begin(), held.end());
		for(auto& item : items)
			fix(item, items.size());
		list.assign(id, std::span<typename decltype(items)::value_type const>(items));
	}
}

// The filled lists hold arbitrary numbers: every id they store is taken into its kind's range, and
// every type and state byte into its own, so that the records pass the load-time check.
inline void keep_records_in_range(sys::state& s) {
	auto& c = s.container;
	auto const in = [](uint32_t raw, uint32_t count) { return uint16_t(raw % (count + 1)); };
	fix_lists<dcon::nation_id>(c.nation.available_cbs, c.nation_size(), [&](military::available_cb& cb, size_t) {
		cb.target = in(cb.target, c.nation_size());
		cb.cb_type = in(cb.cb_type, c.cb_type_size());
	});
	auto const modifier = [&](sys::dated_modifier& m, size_t) { m.mod_id = in(m.mod_id, c.modifier_size()); };
	fix_lists<dcon::nation_id>(c.nation.current_modifiers, c.nation_size(), modifier);
	fix_lists<dcon::province_id>(c.province.current_modifiers, c.province_size(), modifier);
	fix_lists<dcon::nation_id>(c.nation.mobilization_schedule, c.nation_size(),
		[&](military::mobilization_order& o, size_t) { o.where = in(o.where, c.province_size()); });
	fix_lists<dcon::land_battle_id>(c.land_battle.reserves, c.land_battle_size(), [&](military::reserve_regiment& r, size_t) {
		r.regiment = in(r.regiment, c.regiment_size());
		r.flags = uint16_t(r.flags % 6);
	});
	fix_lists<dcon::naval_battle_id>(c.naval_battle.slots, c.naval_battle_size(), [&](military::ship_in_battle& b, size_t n) {
		b.ship = in(b.ship, c.ship_size());
		b.target_slot = uint16_t(b.target_slot % n);
		b.flags = uint16_t((b.flags & ~0x1C00u) | ((((b.flags >> 10) & 7u) % 6u) << 10));
	});
	for(auto n : c.nation_range()) {
		auto& t = c.nation.government_type[n];
		t = dcon::government_type_id(uint8_t(in(t.value, c.government_type_size())));
	}
	s.culture_definitions.tech_folders.assign(3, {});
	for(uint32_t i = 0; i < c.technology_size(); ++i) {
		auto& folder = c.technology.folder_index[dcon::technology_id::from_index(int32_t(i))];
		folder = uint8_t(folder % 3);
	}
	auto const commodity = [&](sys::commodity_modifier& m, size_t) { m.type = uint8_t(in(m.type, c.commodity_size())); };
	auto const unit = [&](sys::unit_modifier& m, size_t) { m.type = dcon::unit_type_id{}; };
	fix_lists<dcon::technology_id>(c.technology.rgo_goods_output, c.technology_size(), commodity);
	fix_lists<dcon::technology_id>(c.technology.factory_goods_output, c.technology_size(), commodity);
	fix_lists<dcon::technology_id>(c.technology.rgo_size, c.technology_size(), commodity);
	fix_lists<dcon::technology_id>(c.technology.modified_units, c.technology_size(), unit);
	fix_lists<dcon::invention_id>(c.invention.rgo_goods_output, c.invention_size(), commodity);
	fix_lists<dcon::invention_id>(c.invention.rgo_size, c.invention_size(), commodity);
	fix_lists<dcon::invention_id>(c.invention.factory_goods_output, c.invention_size(), commodity);
	fix_lists<dcon::invention_id>(c.invention.factory_goods_throughput, c.invention_size(), commodity);
	fix_lists<dcon::invention_id>(c.invention.modified_units, c.invention_size(), unit);
	fix_lists<dcon::invention_id>(c.invention.rebel_org, c.invention_size(),
		[&](sys::rebel_org_modifier& m, size_t) { m.type = in(m.type, c.rebel_type_size()); });
}


} // namespace stream_test
