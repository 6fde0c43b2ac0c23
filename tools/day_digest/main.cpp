// day_digest: plays a game folder's first bookmark (or a generated world) for a number of days with a
// fixed seed, every nation run by the computer and their posted commands run after each day as the
// game loop runs them, and prints the state checksum after each day (or each `every`-th day), so that
// two builds (two compilers, two machines, two worker counts) can be compared day by day.
//
//   day_digest <game folder> <days> [workers] [every]
#include "core/state.hpp"
#include "core/make_state.hpp"
#include "simulation/game_day.hpp"
#include "scenario/refresh.hpp"
#include "engine/startup.hpp"
#include "commands/commands.hpp"
#include "network/notices.hpp"
#include "network/save_stream.hpp"
#include "platform/parallel.hpp"
#include "scenario/build_scenario.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/file_system.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
	command::install_notice_rows();
	if(argc < 3) {
		std::fprintf(stderr, "usage: day_digest <game folder> <days> [workers] [every]\n");
		return 2;
	}
	int const days = std::atoi(argv[2]);
	int const every = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1;
	parallel::set_worker_count(argc > 3 ? uint32_t(std::atoi(argv[3])) : 1u);

	std::error_code ec;
	std::filesystem::current_path(argv[1], ec);
	if(ec) {
		std::fprintf(stderr, "day_digest: cannot enter %s\n", argv[1]);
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
	for(int day = 1; day <= days; ++day) {
		sys::single_game_tick(*s);
		(void)command::run_single_player_commands(*s);
		if(day % every != 0 && day != days)
			continue;
		auto const digest = network::state_checksum(*s);
		std::printf("%d ", day);
		for(size_t i = 0; i < 16; ++i)
			std::printf("%02x", digest[i]);
		std::printf("\n");
	}
	return 0;
}
