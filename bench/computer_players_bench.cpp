// The computer players on the generated full-size world, at 1 and 8 workers: after 90 days of play
// (every service has run on its days), 31 more days are timed whole, then each service is timed once
// on the state as it then stands. A service's share of the game's time is its cost per call times its
// calls per year over the time of a year of days at that worker count; the daily parallel steps run
// on the parallel-for facility as the day runs them. The decision days are also timed as the day runs
// them, each after the steps before it in its day.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "commands/ai_orders/orders.hpp"
#include "bench/built_world.hpp"
#include "core/state.hpp"
#include "simulation/game_day.hpp"
#include "gamerules/ai/alliances.hpp"
#include "gamerules/ai/armies.hpp"
#include "gamerules/ai/budget.hpp"
#include "gamerules/ai/casus_belli.hpp"
#include "gamerules/ai/crisis.hpp"
#include "gamerules/ai/factories.hpp"
#include "gamerules/ai/focuses.hpp"
#include "gamerules/ai/influence.hpp"
#include "gamerules/ai/land_units.hpp"
#include "gamerules/ai/navies.hpp"
#include "gamerules/ai/peace.hpp"
#include "gamerules/ai/reforms.hpp"
#include "gamerules/ai/research.hpp"
#include "gamerules/ai/war_goals.hpp"
#include "commands/commands.hpp"
#include "gamerules/notifications/notifications.hpp"
#include "platform/parallel.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

std::unique_ptr<sys::state> make_world() {
	static bench::generated_folder const folder("computer_players_bench");
	return bench::build_world(folder.path);
}

// A day as a single-player game plays it: the tick, then the commands the computer players posted.
void play_days(sys::state& s, int32_t count) {
	for(int32_t d = 0; d < count; ++d) {
		sys::single_game_tick(s);
		(void)command::run_single_player_commands(s);
	}
}

struct service {
	char const* name;
	double calls_per_year;
	void (*run)(sys::state&);
};

// Calls per year: daily 365, every fourth day 91.25, a date-modulo-8 residue 45.625, a day of the
// month 12 (day 29: 11.25, day 31: 7), the first of two months 2.
service const services[] = {
	{ "province threats", 365.0, [](sys::state& s) { sys::for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::evaluate_province_threats(s, n); }); } },
	{ "army targets", 365.0, [](sys::state& s) { sys::for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::assign_army_targets(s, n); }); } },
	{ "scrap ships", 365.0, [](sys::state& s) { ai::scrap_obsolete_ships(s); } },
	{ "colonial investment", 91.25, [](sys::state& s) { ai::update_colonial_investment(s); } },
	{ "navies", 45.625, [](sys::state& s) { ai::update_navies(s); } },
	{ "army transport", 91.25, [](sys::state& s) { ai::update_army_transport(s); } },
	{ "merge regiments", 45.625, [](sys::state& s) { ai::merge_regiments(s); } },
	{ "move armies", 91.25, [](sys::state& s) { ai::move_armies(s); } },
	{ "match transports", 45.625, [](sys::state& s) { ai::match_armies_with_transports(s); } },
	{ "decisions", 24.0, [](sys::state& s) { ai::take_ai_decisions(s); } },
	{ "war goals", 12.0, [](sys::state& s) { ai::update_war_goals(s); } },
	{ "form alliances", 12.0, [](sys::state& s) { ai::form_alliances(s); } },
	{ "rivals and threats", 12.0, [](sys::state& s) { ai::update_rivals_and_threats(s); } },
	{ "research", 12.0, [](sys::state& s) {
		parallel::for_each_range(0, s.container.nation_size(), [&](size_t first, size_t last) {
			for(size_t i = first; i < last; ++i)
				ai::update_research(s, uint32_t(i));
		});
	} },
	{ "influence actions", 12.0, [](sys::state& s) { ai::perform_influence_actions(s); } },
	{ "national focuses", 12.0, [](sys::state& s) { ai::update_national_focuses(s); } },
	{ "build ships", 12.0, [](sys::state& s) { ai::build_ships(s); } },
	{ "build units", 12.0, [](sys::state& s) { ai::build_units(s); } },
	{ "factories", 12.0, [](sys::state& s) { ai::update_factory_construction(s); } },
	{ "budget", 12.0, [](sys::state& s) { sys::for_each_nation_parallel(s, [&](dcon::nation_id n) { ai::update_budget(s, n); }); } },
	{ "start colonies", 12.0, [](sys::state& s) { ai::start_colonies(s); } },
	{ "reforms", 12.0, [](sys::state& s) { ai::update_reforms(s); } },
	{ "declare wars", 12.0, [](sys::state& s) { ai::declare_wars(s); } },
	{ "peace offers", 12.0, [](sys::state& s) { ai::make_peace_offers(s); } },
	{ "crisis diplomacy", 12.0, [](sys::state& s) { ai::update_crisis_diplomacy(s); } },
	{ "interventions", 11.25, [](sys::state& s) {
		for(auto const& g : s.great_powers) {
			if(g.nation)
				(void)ai::intervene_in_wars(s, g.nation);
		}
	} },
	{ "cb fabrication", 7.0, [](sys::state& s) { ai::update_cb_fabrication(s); } },
	{ "ruling party", 7.0, [](sys::state& s) { ai::update_ruling_party(s); } },
	{ "influence targets", 2.0, [](sys::state& s) { ai::update_influence_targets(s); } },
	{ "prune alliances", 2.0, [](sys::state& s) { ai::prune_alliances(s); } },
};

void computer_players(benchmark::State& st) {
	uint32_t const workers = uint32_t(st.range(0));
	for(auto _ : st) {
		auto world = make_world();
		auto& s = *world;
		parallel::set_worker_count(workers);
		play_days(s, 90);
		constexpr int32_t timed_days = 31;
		auto const t0 = clock_type::now();
		play_days(s, timed_days);
		double const day_seconds = std::chrono::duration<double>(clock_type::now() - t0).count() / timed_days;
		double year_share = 0.0;
		for(auto const& sv : services) {
			auto const c0 = clock_type::now();
			sv.run(s);
			double const seconds = std::chrono::duration<double>(clock_type::now() - c0).count();
			double const share = seconds * sv.calls_per_year / (day_seconds * 365.0);
			year_share += share;
			st.counters[std::string("ms ") + sv.name] = seconds * 1000.0;
			st.counters[std::string("share ") + sv.name] = share;
		}
		st.SetIterationTime(day_seconds * timed_days);
		parallel::set_worker_count(0);
		st.counters["days_per_second"] = 1.0 / day_seconds;
		st.counters["share of all services"] = year_share;
	}
}
BENCHMARK(computer_players)->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The computer decisions' step on its first four days (days 1 and 16 of two months), each run after
// the steps before it in its day as the day runs them, with a local player so that every decision
// taken posts its message: the first decision day takes most decisions of the game (every flag is
// still clear), the later ones few. Counters: the milliseconds of each decision day and the decisions
// taken on it (the messages posted, which the ring caps at its 2,048 records), and of the four days
// together (the iteration time).
void decision_days(benchmark::State& st) {
	uint32_t const workers = uint32_t(st.range(0));
	auto const steps = sys::game_day_steps();
	size_t decisions_step = steps.size();
	for(size_t k = 0; k < steps.size(); ++k)
		if(std::strcmp(steps[k].name, "computer decisions") == 0)
			decisions_step = k;
	if(decisions_step == steps.size()) {
		st.SkipWithError("no step named computer decisions");
		return;
	}
	for(auto _ : st) {
		auto world = make_world();
		auto& s = *world;
		s.local_player_nation = dcon::nation_id::from_index(0);
		parallel::set_worker_count(workers);
		parallel::ready_workers const ready;
		double total = 0.0;
		int32_t timed = 0;
		while(timed < 4) {
			s.current_date += 1;
			auto const dv = sys::calendar_of(s);
			bool const decision_day = sys::is_due(steps[decisions_step].when, dv);
			for(size_t k = 0; k < steps.size(); ++k) {
				if(!sys::is_due(steps[k].when, dv))
					continue;
				if(k != decisions_step) {
					steps[k].run(s, dv);
					continue;
				}
				notification::message m;
				while(s.notification_queue.pop(m)) {
				}
				auto const t0 = clock_type::now();
				steps[k].run(s, dv);
				double const seconds = std::chrono::duration<double>(clock_type::now() - t0).count();
				double taken = 0.0;
				while(s.notification_queue.pop(m))
					taken += m.type == notification::type_byte(notification::message_type::decision) ? 1.0 : 0.0;
				std::string const day = "day " + std::to_string(timed + 1);
				st.counters["ms " + day] = seconds * 1000.0;
				st.counters["taken " + day] = taken;
				total += seconds;
			}
			notification::message m;
			while(s.notification_queue.pop(m)) {
			}
			if(decision_day)
				++timed;
		}
		st.SetIterationTime(total);
		parallel::set_worker_count(0);
	}
}
BENCHMARK(decision_days)->Arg(1)->Arg(8)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
