// full_world_check: plays a game folder's first bookmark (the generated full-size world in
// scripts/check-full-world) for a number of days, every nation run by the computer, and checks what
// the small test worlds cannot show:
//   - every day, that the game's event and other records pass the load-time record validation;
//   - every `every`-th day, that a save of the running game loads, that the loaded game writes the
//     same save bytes again, that two games loaded from it (at the given workers and at one) play
//     the next `follow` days alike, and that they play them as the running game does (the state
//     compared column by column after each day). The one named exception: where the refresh after
//     the load rebuilt derived data (values no save holds) otherwise than the running game held
//     them, the loaded game may part from the running one; such a parting is printed as "exc" with
//     the columns, and counts as a failure only when the derived data were all alike;
//   - on the listed join days, that a client joins a host holding that save over loopback TCP,
//     receives the host's state and stays in step with it for a few ticks.
// Prints one line per check and a summary; exits 1 when any check failed, 2 on bad usage.
//
//   full_world_check <game folder> <days> <every> <follow> <workers> [join days, comma-separated]
//
// It writes a scenario file and nothing else into the user folders (the caller points HOME and the
// XDG folders at a scratch folder).
#include "core/state.hpp"
#include "engine/game_loop.hpp"
#include "scenario/refresh.hpp"
#include "engine/startup.hpp"
#include "commands/commands.hpp"
#include "network/notices.hpp"
#include "network/network.hpp"
#include "network/save_stream.hpp"
#include "platform/parallel.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/file_headers.hpp"
#include "serialization/game_files.hpp"
#include "serialization/record_validation.hpp"
#include "tests/support/state_checksum_compare.hpp"
#include "core/settings/user_settings.hpp"
#include "platform/file_system.hpp"
#include "core/network/network_state.hpp"
#include "core/make_state.hpp"
#include "simulation/game_day.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

constexpr uint32_t game_seed = 0x5EED0DA1u;
native_string const scenario_name = "full_world_check.bin";

int failures = 0;

void fail(std::string const& text) {
	++failures;
	std::printf("FAIL %s\n", text.c_str());
	std::fflush(stdout);
}

void note(std::string const& text) {
	std::printf("ok   %s\n", text.c_str());
	std::fflush(stdout);
}

double seconds_since(clock_type::time_point t) {
	return std::chrono::duration<double>(clock_type::now() - t).count();
}

std::unique_ptr<sys::state> load_start() {
	auto s = sys::make_state();
	if(!engine::load_scenario(*s, scenario_name))
		return nullptr;
	s->game_seed = game_seed;
	s->user_settings.autosaves = 0;
	return s;
}

// A day as the single-player game loop runs it: the tick, then the commands the computer posted.
void play_day(sys::state& s) {
	sys::single_game_tick(s);
	(void)command::run_single_player_commands(s);
}

// The save section of a save file's bytes, as a load during a game reads it.
bool section_of(sys::state const& s, std::vector<uint8_t> const& file, std::vector<uint8_t>& section) {
	sys::checksum_key key;
	std::memcpy(key.data, s.scenario_checksum.data(), 64);
	sys::save_header h;
	return sys::parse_save_file(file.data(), file.size(), key, h, section);
}

// Loads a save file's bytes into `s` the way a load during a game does; false when refused.
bool load_save(sys::state& s, std::vector<uint8_t> const& file) {
	std::vector<uint8_t> section;
	return section_of(s, file, section) && network::replace_state_from_section(s, section.data(), section.size());
}

std::string day_text(sys::state const& s) {
	auto const ymd = s.current_date.to_ymd(s.start_date);
	char buffer[64];
	std::snprintf(buffer, sizeof(buffer), "%04d-%02d-%02d", int(ymd.year), int(ymd.month), int(ymd.day));
	return buffer;
}

// ---- The join over loopback

struct machine {
	std::unique_ptr<sys::state> state;
	bool networked = false;
	double longest_pass = 0.0; // seconds: the longest network pass, which every player waits for
	~machine() {
		if(networked)
			network::finish(*state, false);
	}
};

template<typename Done>
bool pump(std::initializer_list<machine*> machines, Done&& done, std::chrono::seconds limit) {
	auto const deadline = clock_type::now() + limit;
	while(clock_type::now() < deadline) {
		for(auto* m : machines) {
			auto const pass = clock_type::now();
			network::send_and_receive_commands(*m->state);
			m->longest_pass = std::max(m->longest_pass, seconds_since(pass));
		}
		if(done())
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return false;
}

bool client_joined(sys::state const& host, sys::state const& client) {
	auto const n = client.local_player_nation;
	return client.network_data.handshake == 0 && !client.network_data.save_stream && n
		&& std::any_of(host.network_data.clients.begin(), host.network_data.clients.end(), [&](auto const& c) {
			   return c.socket_fd >= 0 && c.handshake == 0 && c.playing_as == n && c.send_buffer.empty();
		   });
}

bool caught_up(sys::state const& host, sys::state const& client) {
	for(auto const& c : host.network_data.clients)
		if(c.socket_fd >= 0 && !c.send_buffer.empty())
			return false;
	return client.current_date == host.current_date && !client.network_data.save_stream
		&& host.game_thread_commands.empty();
}

void set_names(sys::state& s, char const* name) {
	auto& nd = s.network_data;
	nd.player_name = {};
	std::memcpy(nd.player_name.data(), name, std::strlen(name));
	nd.password = {};
	std::memcpy(nd.password.data(), "check", 5);
}

// A host holding the save (a game loaded from it, running), one client that joins it on loopback,
// then `ticks` days posted by the host with the daily checksum check on.
void check_join(std::vector<uint8_t> const& save, std::string const& day, int ticks) {
	auto const started = clock_type::now();
	machine host{ load_start() };
	machine client{ load_start() };
	if(!host.state || !client.state) {
		fail(day + ": join: the scenario could not be loaded");
		return;
	}
	if(!load_save(*host.state, save)) {
		fail(day + ": join: the host cannot load the save");
		return;
	}
	auto& hs = *host.state;
	auto& cs = *client.state;
	hs.network_mode = sys::network_mode_type::host;
	hs.current_scene.id = ui::scene_id::in_game;
	hs.network_data.port = 0;
	hs.console_cheats.daily_oos_check = 1;
	set_names(hs, "Host");
	network::init(hs);
	host.networked = true;
	network::send_and_receive_commands(hs);

	cs.network_mode = sys::network_mode_type::client;
	cs.current_scene.id = ui::scene_id::in_game;
	cs.network_data.port = hs.network_data.port;
	cs.network_data.ip_address = "127.0.0.1";
	set_names(cs, "Client");
	network::init(cs);
	client.networked = true;

	if(!pump({ &host, &client }, [&] { return client_joined(hs, cs) && caught_up(hs, cs); }, std::chrono::seconds(180))) {
		fail(day + ": join: the client did not receive the host's state (client scene " +
			std::to_string(int(cs.current_scene.id)) + ")");
		return;
	}
	double const join_seconds = seconds_since(started);
	double const stall = host.longest_pass;
	if(cs.current_date != hs.current_date || network::state_checksum(cs) != network::state_checksum(hs)) {
		fail(day + ": join: the client's state after the join is not the host's");
		return;
	}
	for(int i = 0; i < ticks; ++i) {
		command::advance_tick_data d{};
		d.speed = 1;
		command::post_from_game_thread(hs, command::make_record(command::command_type::advance_tick, hs.local_player_nation, d));
		if(!pump({ &host, &client }, [&] { return caught_up(hs, cs); }, std::chrono::seconds(60))) {
			fail(day + ": join: the client fell behind the host's ticks");
			return;
		}
	}
	if(cs.network_data.out_of_sync || cs.network_data.reported_oos || hs.network_data.out_of_sync) {
		fail(day + ": join: the client reported out of sync after the join");
		return;
	}
	if(network::state_checksum(cs) != network::state_checksum(hs)) {
		fail(day + ": join: host and client parted after the join");
		return;
	}
	char buffer[200];
	std::snprintf(buffer, sizeof(buffer),
		": join: the client took the host's state (%.1f s with the loads; the host's longest pass %.1f s) and stayed in "
		"step for %d days",
		join_seconds, stall, ticks);
	note(day + buffer);
}

// The derived columns (those no save holds, which the refresh after a load rebuilds) in the same
// form as the saved ones' fingerprint.
test_support::state_fingerprint derived_fingerprint(sys::state const& s) {
	static std::vector<uint8_t> buffer;
	test_support::state_fingerprint f;
	auto const& cat = dcon::container_catalogue();
	dcon::property_mask derived;
	dcon::make_unsaved_mask(derived);
	for(uint32_t r = 0; r < cat.record_count; ++r) {
		auto const bit = cat.records[r].bit;
		if(!derived.test(bit))
			continue;
		dcon::property_mask one;
		one.set(bit);
		buffer.resize(size_t(dcon::serialize_size(s.container, one)));
		uint8_t* cursor = buffer.data();
		dcon::serialize(s.container, cursor, one);
		f.bits.push_back(bit);
		f.digests.push_back(sys::blake2b_512(buffer.data(), buffer.size()));
	}
	return f;
}

// Every saved column where two fingerprints differ (at most `limit`), for a failure's line.
std::string differing_columns(test_support::state_fingerprint const& a, test_support::state_fingerprint const& b,
	size_t limit = 8) {
	std::string out;
	size_t found = 0;
	size_t const n = std::min(a.bits.size(), b.bits.size());
	for(size_t i = 0; i < n; ++i) {
		if(a.bits[i] == b.bits[i] && a.digests[i] == b.digests[i])
			continue;
		if(found++ < limit) {
			auto const d = test_support::name_of_bit(a.bits[i]);
			out += (out.empty() ? "" : ", ") + d.kind + "." + d.property;
		}
	}
	if(!(a.members == b.members)) {
		++found;
		out += std::string(out.empty() ? "" : ", ") + "state members";
	}
	if(found > limit)
		out += " and " + std::to_string(found - limit) + " more";
	return out.empty() ? "none" : out;
}

std::set<int> parse_days(char const* text) {
	std::set<int> out;
	std::string item;
	for(char const* p = text;; ++p) {
		if(*p == ',' || *p == '\0') {
			if(!item.empty())
				out.insert(std::atoi(item.c_str()));
			item.clear();
			if(*p == '\0')
				break;
		} else {
			item += *p;
		}
	}
	return out;
}

} // namespace

int main(int argc, char** argv) {
	command::install_notice_rows();
	if(argc < 6) {
		std::fprintf(stderr, "usage: full_world_check <game folder> <days> <every> <follow> <workers> [join days]\n");
		return 2;
	}
	int const days = std::atoi(argv[2]);
	int const every = std::max(1, std::atoi(argv[3]));
	int const follow = std::max(0, std::atoi(argv[4]));
	int const workers = std::max(1, std::atoi(argv[5]));
	parallel::set_worker_count(uint32_t(workers));
	auto const join_days = argc > 6 ? parse_days(argv[6]) : std::set<int>{};

	std::error_code ec;
	std::filesystem::current_path(argv[1], ec);
	if(ec) {
		std::fprintf(stderr, "full_world_check: cannot enter %s\n", argv[1]);
		return 2;
	}
	auto const started = clock_type::now();
	{
		auto built = sys::make_state();
		if(!built->file_roots.roots_from_text(engine::build_mod_path({}))) {
			std::fprintf(stderr, "full_world_check: no content root\n");
			return 2;
		}
		parsers::error_handler err;
		sys::build_scenario(*built, err, sys::year_month_day{ 1836, 1, 1 });
		if(err.fatal) {
			std::fprintf(stderr, "%s", err.errors().c_str());
			return 1;
		}
		sys::fill_unsaved_data(*built);
		if(!sys::write_scenario_file(*built, scenario_name, 1)) {
			std::fprintf(stderr, "full_world_check: the scenario file could not be written\n");
			return 1;
		}
	}
	// The running game and the games loaded from its saves start from the scenario file, as a game does.
	auto running = load_start();
	auto loaded = load_start();
	auto single = load_start();
	if(!running || !loaded || !single) {
		fail("the scenario file could not be loaded");
		return 1;
	}
	std::printf("world: %u nations, %u provinces, %u pops; built and loaded in %.1f s\n",
		unsigned(running->container.nation_size()), unsigned(running->container.province_size()),
		unsigned(running->container.pop_size()), seconds_since(started));

	test_support::state_checksummer checksummer;
	int refused_days = 0;
	int first_refused = 0;
	std::string first_refusal;
	int saves = 0;
	int exceptions = 0;
	// The game loaded from the latest save, followed beside the running game and beside a second
	// load of the same save played at one worker.
	struct followed {
		int from = 0;
		int left = 0;
		bool with_running = true; // until it parts from the running game
		std::string derived;      // the derived columns the load's refresh rebuilt otherwise
	} f;
	auto const play_started = clock_type::now();
	for(int day = 1; day <= days; ++day) {
		play_day(*running);
		if(f.left > 0) {
			play_day(*loaded);
			parallel::set_worker_count(1);
			play_day(*single);
			parallel::set_worker_count(uint32_t(workers));
			auto const r = checksummer.take(*running);
			auto const a = checksummer.take(*loaded);
			auto const b = checksummer.take(*single);
			std::string const after = " after " + std::to_string(day - f.from) + " days";
			if(test_support::first_difference(a, b)) {
				fail(day_text(*running) + ": two games loaded from the save of day " + std::to_string(f.from) +
					" part at " + std::to_string(workers) + " and at 1 worker" + after + " at " + differing_columns(a, b));
				f.left = 0;
			} else if(f.with_running && test_support::first_difference(r, a)) {
				f.with_running = false;
				if(f.derived == "none") {
					fail(day_text(*running) + ": the game loaded from the save of day " + std::to_string(f.from) +
						" parts from the running game" + after + ", with the same derived data after the load, at " +
						differing_columns(r, a));
				} else {
					// The refresh after a load rebuilds the derived data from the saved state alone
					// (the treasury of yesterday, the demographic sums, the modifier tables without
					// the monthly triggered modifiers): a game that read other values parts by design.
					++exceptions;
					std::printf("exc  day %d: the loaded game parts from the running game%s at %s; the load's refresh "
								"rebuilt the derived %s\n",
						f.from, after.c_str(), differing_columns(r, a, 4).c_str(), f.derived.c_str());
				}
			}
			if(f.left > 0 && --f.left == 0)
				note("day " + std::to_string(f.from) + ": two loads of the save played " + std::to_string(follow) +
					" days alike at " + std::to_string(workers) + " and at 1 worker" +
					(f.with_running ? ", as the running game did" : ""));
		}

		auto const checked = records::validate_records(*running);
		if(!checked.valid) {
			if(refused_days++ == 0) {
				first_refused = day;
				first_refusal = checked.report;
			}
		}
		if(day % every != 0)
			continue;

		++saves;
		f.left = 0;
		std::string const when = "day " + std::to_string(day) + " (" + day_text(*running) + ")";
		std::vector<uint8_t> save;
		if(!sys::make_save_file(*running, "check", uint64_t(day), save)) {
			fail(when + ": the save could not be written");
			continue;
		}
		if(!load_save(*loaded, save) || !load_save(*single, save)) {
			fail(when + ": the save is refused on load" + (checked.valid ? std::string() : ": " + checked.report));
			continue;
		}
		std::vector<uint8_t> again;
		if(!sys::make_save_file(*loaded, "check", uint64_t(day), again) || again != save) {
			size_t at = 0;
			while(at < std::min(save.size(), again.size()) && save[at] == again[at])
				++at;
			fail(when + ": the loaded game writes other save bytes (" + std::to_string(save.size()) + " and " +
				std::to_string(again.size()) + " bytes, first difference at " + std::to_string(at) + "; columns: " +
				differing_columns(checksummer.take(*running), checksummer.take(*loaded)) + ")");
		}
		// The two loads are followed side by side; beside the running game only when the save read
		// back whole (a difference already failed above).
		if(follow > 0)
			f = followed{ day, follow, again == save,
				differing_columns(derived_fingerprint(*running), derived_fingerprint(*loaded), 4) };
		if(join_days.count(day))
			check_join(save, when, 3);
	}
	double const play_seconds = seconds_since(play_started);

	if(refused_days == 0)
		note("the records passed the load-time validation on every one of " + std::to_string(days) + " days");
	else
		fail("the records were refused by the load-time validation on " + std::to_string(refused_days) + " of " +
			std::to_string(days) + " days, first on day " + std::to_string(first_refused) + ": " + first_refusal);
	std::printf("%d days, %d saves loaded and written again, %zu joins, %d named exceptions, in %.1f s (%.1f s in all)\n",
		days, saves, join_days.size(), exceptions, play_seconds, seconds_since(started));
	std::printf("%s: %d failed checks\n", failures == 0 ? "PASSED" : "FAILED", failures);
	return failures == 0 ? 0 : 1;
}
