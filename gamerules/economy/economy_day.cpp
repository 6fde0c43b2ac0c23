// The economy's day: preparation in parallel, sphere pooling, the ranked market pass, the world pool,
// pop payments, the per-nation settlement, world prices and the end-of-day steps.
#include "gamerules/economy/economy.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "gamerules/nations/nations.hpp"
#include "gamerules/economy/economy_ledger.hpp"
#include "gamerules/economy/production_internal.hpp"
#include "parsing/definitions/modifier_keys.hpp"
#include "platform/parallel.hpp"

namespace economy {

namespace {

using nmod = sys::national_mod_offsets;

// The economy factor that the daily update sets (it is kept with saves).
inline constexpr float daily_economy_factor = 0.55f;
// The items of each loop of the market pass that take the RGO production's tasks: enough for every
// worker that comes free.
inline constexpr size_t rgo_takers = 16;


// Zeroes every nation slot's cells of an array property (all keys).
template<typename column>
void zero_all_slots(column& values, uint32_t slots) noexcept {
	for(uint32_t k = 1; k <= values.key_count(); ++k)
		std::memset(static_cast<void*>(values.values(k) + 1), 0, size_t(slots) * sizeof(float));
}

// Sphere leaders take their share of their members' domestic pools, then the members keep the rest.
void pool_spheres(sys::state& ws) {
	auto& c = ws.container;
	uint32_t const commodities = c.commodity_size();
	for(auto gp : ws.nations_by_rank) {
		if(!gp)
			break;
		if(!c.nation.is_great_power.get(gp))
			continue;
		for(auto r : c.gp_relationship_of_great_power(gp)) {
			if((c.gp_relationship.status[r] & nations::influence::level_mask) != nations::influence::level_in_sphere)
				continue;
			auto const member = c.gp_relationship.influence_target[r];
			float const share = sphere_leader_share(ws, gp, member);
			for(uint32_t i = 0; i < commodities; ++i) {
				auto const k = dcon::commodity_id::from_index(int32_t(i));
				c.nation.domestic_market_pool.get(gp, k) += share * c.nation.domestic_market_pool.get(member, k);
			}
		}
	}
	for(auto n : ws.nations_by_rank) {
		if(!n)
			break;
		auto const leader = c.nation.in_sphere_of[n];
		if(!leader)
			continue;
		float const keep = 1.0f - sphere_leader_share(ws, leader, n);
		for(uint32_t i = 0; i < commodities; ++i)
			c.nation.domestic_market_pool.get(n, dcon::commodity_id::from_index(int32_t(i))) *= keep;
	}
}

} // namespace

void production_detail::nation_blocks::build(sys::state const& ws) {
	auto const& c = ws.container;
	size_t const blocks = (size_t(c.nation_size()) + parallel::ids_per_line - 1) / parallel::ids_per_line;
	keys.assign(blocks, 0);
	for(uint32_t i = 0; i < c.province_size(); ++i) {
		auto const p = dcon::province_id::from_index(int32_t(i));
		auto const owner = c.province_ownership.nation[p];
		if(!owner)
			continue;
		uint64_t const work = 1 + c.pop_location_of_province(p).size() + c.factory_location_of_province(p).size();
		keys[size_t(owner.index()) / parallel::ids_per_line] += work << 32;
	}
	for(size_t b = 0; b < blocks; ++b)
		keys[b] |= uint64_t(b);
	// Most work first, then the lower block.
	std::sort(keys.begin(), keys.end(), [](uint64_t x, uint64_t y) {
		return (x >> 32) != (y >> 32) ? (x >> 32) > (y >> 32) : uint32_t(x) < uint32_t(y);
	});
	order.resize(blocks);
	for(size_t b = 0; b < blocks; ++b)
		order[b] = uint32_t(keys[b]);
}

void daily_preparation_task(sys::state& ws, uint32_t index) {
	auto& c = ws.container;
	uint32_t const slots = c.nation_size();
	switch(index) {
	case 0:
		populate_army_demand(ws);
		break;
	case 1:
		populate_navy_demand(ws);
		break;
	case 2:
		populate_construction_demand(ws);
		break;
	case 3:
		populate_private_construction_demand(ws);
		break;
	case 4:
		for(auto f : c.factory_range())
			update_factory_triggered_modifiers(ws, f);
		break;
	case 5:
		zero_all_slots(c.nation.everyday_needs_costs, slots);
		break;
	case 6:
		zero_all_slots(c.nation.luxury_needs_costs, slots);
		break;
	case 7:
		zero_all_slots(c.nation.life_needs_costs, slots);
		break;
	case 8:
		std::memset(static_cast<void*>(c.nation.subsidies_spending.rows()), 0, size_t(slots) * sizeof(float));
		break;
	case 9:
		if(c.commodity_size() > 0) {
			for(uint32_t i = 0; i < slots; ++i) {
				auto const n = dcon::nation_id::from_index(int32_t(i));
				c.nation.last_treasury[n] = c.nation.stockpiles.get(n, money);
			}
		}
		break;
	default:
		break;
	}
}

void daily_update(sys::state& ws, bool presimulation) {
	(void)presimulation;
	auto& c = ws.container;

	uint32_t const commodities = c.commodity_size();
	auto& categories = c.commodity.demand_by_category;
	for(uint32_t k = 1; k <= categories.key_count(); ++k)
		std::memset(static_cast<void*>(categories.values(k) + 1), 0, size_t(commodities) * sizeof(float));

	// The start of RGO production, the sphere pools and the market pass's start read nothing that the
	// preparation writes, and the reverse, so they run beside it.
	thread_local needs_index needs_of_thread;
	thread_local production_detail::nation_blocks blocks_of_thread;
	// Built by tasks for this thread's market pass and settlement.
	auto& needs = needs_of_thread;
	auto& blocks = blocks_of_thread;
	auto task = [&ws](uint32_t i) { return [&ws, i]() { daily_preparation_task(ws, i); }; };
	auto t0 = task(0), t1 = task(1), t2 = task(2), t3 = task(3), t4 = task(4);
	auto t5 = task(5), t6 = task(6), t7 = task(7), t8 = task(8), t9 = task(9);
	thread_local production_detail::rgo_booking booking_of_thread;
	auto& booking = booking_of_thread;
	auto rgo = [&ws, &booking] { production_detail::start_rgo_production(ws, booking); };
	auto pools = [&ws, &needs] {
		pool_spheres(ws);
		needs.build(ws);
	};
	auto order = [&ws, &blocks] { blocks.build(ws); };
	// The provinces whose pops hold a land construction, for the settlements' purchases: nothing
	// before them today makes, removes or moves one.
	thread_local std::vector<uint8_t> land_sites_of_thread;
	auto& land_sites = land_sites_of_thread;
	auto sites = [&ws, &land_sites] { find_land_construction_provinces(ws, land_sites); };
	auto& pass = production_detail::market_pass_of_thread();
	production_detail::size_market_pass(ws, pass);
	static_assert(production_detail::market_pass_start_parts == 5, "one task a start part");
	auto keep = [&ws, &pass](uint32_t part) {
		return [&ws, &pass, part] { production_detail::start_market_pass_part(ws, pass, part); };
	};
	auto k0 = keep(0), k1 = keep(1), k2 = keep(2), k3 = keep(3), k4 = keep(4);
	// The costliest first (the construction demand, the nation blocks, the inventions' count), the
	// order the workers take them in.
	parallel::invoke({t2, order, k4, rgo, t0, k1, k0, k2, t1, pools, sites, t3, t4, t5, t6, t7, t8, t9, k3});

	ledger_detail::note_market_pass_start(ws);
	// RGO production runs beside the market pass, its tasks taken from one counter by the workers that
	// come free while the longest blocks of turns end, and the rest beside the goods' walks, where the
	// workers would otherwise wait for the longest walk; only the settlement reads it. The pass moves
	// each good's domestic pools to its world pool at the end of the good's last walk, unless a ledger
	// looks at the pools as the pass leaves them.
	bool const pools_in_pass = !ledger_detail::attached(ws);
	size_t const rgo_tasks = production_detail::rgo_production_tasks(ws);
	std::atomic<size_t> next_rgo_task{ 0 };
	(void)production_detail::run_started_market_pass(ws, pass, needs, blocks, pools_in_pass, rgo_takers,
		[&](std::atomic<uint32_t> const* running) {
			while(!running || running->load(std::memory_order_acquire) != 0) {
				size_t const task = next_rgo_task.fetch_add(1, std::memory_order_relaxed);
				if(task >= rgo_tasks)
					return;
				production_detail::rgo_production_task(ws, booking, task);
			}
		});
	ledger_detail::note_market_pass_end(ws);

	if(!pools_in_pass) {
		for(uint32_t i = 0; i < commodities; ++i)
			update_global_market_pool(ws, dcon::commodity_id::from_index(int32_t(i)));
	}
	// Every good's pools are +0 now; the booking looks only at those of keys past the goods. The
	// settlements change no price: the goods' parts of the needs weights' drift are built once for
	// all of them.
	booking.find_pools_and_goods(ws, commodities);
	thread_local needs_weight_goods weight_goods_of_thread;
	auto& weight_goods = weight_goods_of_thread;
	weight_goods.build(ws);
	// The market pass's finishing tasks (the turns' additions to the world's demand by category) and
	// the government incomes of no nation run beside the settlements, which read neither the demand
	// by category nor the pops outside their provinces. The other government incomes are
	// paid in the settlements' walks over the pops, which find them hot.
	// The settlements' drift of the artisan distributions takes the spreads the turns kept.
	size_t const finishing = production_detail::market_pass_finishing_tasks(pass);
	auto const& spread = production_detail::market_pass_artisan_spread(pass);
	blocks.for_each_nation_beside(
		ws,
		[&](dcon::nation_id n) {
			production_detail::update_nation_economy(ws, n, booking, weight_goods, true, &spread, land_sites);
		},
		finishing + 1, [&](size_t task) {
			if(task == 0)
				production_detail::pay_government_incomes_of_no_nation(ws);
			else
				production_detail::finish_market_pass_task(ws, pass, task - 1);
		});

	auto price = [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			update_commodity_price(ws, dcon::commodity_id::from_index(int32_t(i)));
	};
	if(commodities == 1)
		price(0, 1);
	else if(commodities > 1)
		parallel::for_each_range(0, commodities, price);

	if(ws.console_cheats.economy_dump) {
		float totals[demand_category_count] = {};
		for(uint32_t i = 0; i < commodities; ++i)
			append_economy_dump(ws, dcon::commodity_id::from_index(int32_t(i)), totals);
		auto& cheats = ws.console_cheats;
		for(float v : totals) {
			char buffer[64];
			int const length = std::snprintf(buffer, sizeof(buffer), "%f,", double(v));
			if(length > 0)
				cheats.demand_by_category_dump_text.append(buffer, size_t(std::min(length, int(sizeof(buffer) - 1))));
		}
		cheats.prices_dump_text += '\n';
		cheats.demand_dump_text += '\n';
		cheats.supply_dump_text += '\n';
		cheats.demand_by_category_dump_text += '\n';
	}

	update_war_subsidies_and_reparations(ws);
	update_bankruptcies(ws);

	ws.economy_factor = daily_economy_factor;

	resolve_constructions(ws);

	update_pop_projects(ws);
}

} // namespace economy
