// day_digest: plays a game folder's first bookmark (or a generated world) for a number of days with a
// fixed seed, every nation run by the computer and their posted commands run after each day as the
// game loop runs them, and prints the state checksum after each day (or each `every`-th day), so that
// two builds (two compilers, two machines, two worker counts) can be compared day by day. With
// -ledger it also prints the economy's ledger of each listed day (after that day's checksum line):
// every good's prices, production by source, offer, sales, demand by source and pools. With -prestige
// it prints on each listed day the five nations of the highest prestige with their rank, whether
// they are great powers and their industry and military scores, then the great powers' places in that
// order with their scores. With -wars it prints on each
// listed day every war begun or ended so far, with its sides, goals and peaces. With -population it
// prints after each checksum line every listed nation's people and what changed them since the last.
//
//   day_digest <game folder> <days> [workers] [every] [-ledger <day>[,<day>...]] [-prestige <day>[,<day>...]]
//              [-wars <day>[,<day>...]] [-population <tag>[,<tag>...]]
#include "core/state.hpp"
#include "core/make_state.hpp"
#include "simulation/game_day.hpp"
#include "gamerules/economy/economy_ledger.hpp"
#include "scenario/refresh.hpp"
#include "engine/startup.hpp"
#include "commands/commands.hpp"
#include "network/notices.hpp"
#include "network/save_stream.hpp"
#include "platform/parallel.hpp"
#include "scenario/build_scenario.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/file_system.hpp"
#include "parsing/text/values.hpp"
#include "queries/nation_queries.hpp"
#include "tools/day_digest/population_log.hpp"
#include "tools/day_digest/tags.hpp"
#include "tools/day_digest/war_log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using digest::tag_of;

bool listed(std::vector<int> const& days, int day) {
	return std::find(days.begin(), days.end(), day) != days.end();
}

// The nations holding land by prestige (the higher id first among equals, as the rankings break
// ties): the first five with rank and great-power status, then each great power's place.
void print_prestige(sys::state& s, int day) {
	auto const& c = s.container;
	std::vector<dcon::nation_id> order;
	for(auto n : c.nation_range())
		if(c.nation.owned_province_count[n] != 0)
			order.push_back(n);
	std::sort(order.begin(), order.end(), [&](dcon::nation_id a, dcon::nation_id b) {
		float const pa = nations::prestige_score(s, a);
		float const pb = nations::prestige_score(s, b);
		return pa != pb ? pa > pb : a.value > b.value;
	});
	std::printf("prestige %d: place tag prestige rank great-power industry military\n", day);
	for(size_t i = 0; i < order.size() && i < 5; ++i)
		std::printf("  %zu %s %.1f %d %s %d %d\n", i + 1, tag_of(s, order[i]).c_str(), nations::prestige_score(s, order[i]),
			int(c.nation.rank[order[i]]), c.nation.is_great_power.get(order[i]) ? "yes" : "no",
			int(c.nation.industrial_score[order[i]]), int(c.nation.military_score[order[i]]));
	std::printf("  great powers (tag rank place industry military):");
	for(auto const& g : s.great_powers)
		std::printf(" %s %d %td %d %d", tag_of(s, g.nation).c_str(), int(c.nation.rank[g.nation]),
			std::find(order.begin(), order.end(), g.nation) - order.begin() + 1, int(c.nation.industrial_score[g.nation]),
			int(c.nation.military_score[g.nation]));
	std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
	command::install_notice_rows();
	std::vector<char const*> args;
	std::vector<int> ledger_days;
	std::vector<int> prestige_days;
	std::vector<int> war_days;
	std::vector<std::string> population_tags;
	for(int i = 1; i < argc; ++i) {
		std::string const a = argv[i];
		if(a != "-ledger" && a != "-prestige" && a != "-wars" && a != "-population") {
			args.push_back(argv[i]);
			continue;
		}
		if(i + 1 >= argc) {
			std::fprintf(stderr, "day_digest: %s needs a list of %s\n", a.c_str(), a == "-population" ? "tags" : "days");
			return 2;
		}
		if(a == "-population") {
			std::string const list = argv[++i];
			size_t at = 0;
			while(at <= list.size()) {
				size_t const end = std::min(list.find(',', at), list.size());
				population_tags.push_back(list.substr(at, end - at));
				at = end + 1;
			}
			continue;
		}
		auto& days = a == "-ledger" ? ledger_days : a == "-prestige" ? prestige_days : war_days;
		std::string const list = argv[++i];
		size_t at = 0;
		while(at <= list.size()) {
			size_t const end = std::min(list.find(',', at), list.size());
			int const d = std::atoi(list.substr(at, end - at).c_str());
			if(d <= 0) {
				std::fprintf(stderr, "day_digest: %s takes days from 1 on, not \"%s\"\n", a.c_str(), list.c_str());
				return 2;
			}
			days.push_back(d);
			at = end + 1;
		}
	}
	if(args.size() < 2) {
		std::fprintf(stderr, "usage: day_digest <game folder> <days> [workers] [every] [-ledger <day>[,<day>...]] "
			"[-prestige <day>[,<day>...]] [-wars <day>[,<day>...]] [-population <tag>[,<tag>...]]\n");
		return 2;
	}
	int const days = std::atoi(args[1]);
	int const every = args.size() > 3 ? std::max(1, std::atoi(args[3])) : 1;
	parallel::set_worker_count(args.size() > 2 ? uint32_t(std::atoi(args[2])) : 1u);

	std::error_code ec;
	std::filesystem::current_path(args[0], ec);
	if(ec) {
		std::fprintf(stderr, "day_digest: cannot enter %s\n", args[0]);
		return 2;
	}
	auto s = sys::make_state();
	parsers::error_handler err;
	if(!s->file_roots.roots_from_text(engine::build_mod_path({}))) {
		std::fprintf(stderr, "day_digest: no content root\n");
		return 2;
	}
	sys::build_scenario(*s, err, sys::year_month_day{ 1836, 1, 1 });
	if(err.fatal) {
		std::fprintf(stderr, "%s", err.errors().c_str());
		return 1;
	}
	sys::fill_unsaved_data(*s);
	s->game_seed = 0x5EED0DA1u;
	s->user_settings.autosaves = 0;
	economy::day_ledger ledger;
	auto const wars = war_days.empty() ? nullptr : std::make_unique<digest::war_log>();
	auto const people = population_tags.empty() ? nullptr : std::make_unique<digest::population_log>(*s, population_tags);
	if(people && !people->unknown_tag().empty()) {
		std::fprintf(stderr, "day_digest: no nation has the tag \"%s\"\n", people->unknown_tag().c_str());
		return 2;
	}
	if(wars) {
		// The wars the game starts with, as day 0.
		wars->begin_day(0);
		wars->end_day(*s);
	}
	for(int day = 1; day <= days; ++day) {
		bool const with_ledger = listed(ledger_days, day);
		if(with_ledger)
			economy::begin_ledger_day(*s, ledger);
		if(wars)
			wars->begin_day(day);
		sys::single_game_tick(*s, people.get());
		if(with_ledger)
			economy::end_ledger_day(*s, ledger);
		(void)command::run_single_player_commands(*s);
		if(wars)
			wars->end_day(*s);
		if(day % every == 0 || day == days) {
			auto const digest = network::state_checksum(*s);
			std::printf("%d ", day);
			for(size_t i = 0; i < 16; ++i)
				std::printf("%02x", digest[i]);
			std::printf("\n");
			if(people)
				people->print(*s, day, stdout);
		}
		if(with_ledger)
			economy::print_ledger(*s, ledger, day, stdout);
		if(listed(prestige_days, day))
			print_prestige(*s, day);
		if(wars && listed(war_days, day))
			wars->print(day, stdout);
	}
	return 0;
}
