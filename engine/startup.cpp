// Start-up and shutdown: command line, mods, a scenario per bookmark, the problem report, the run.
#include "engine/startup.hpp"
#include "core/make_state.hpp"
#include "platform/file_system.hpp"
#include "core/network/network_state.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <mutex>
#include <thread>

#include <algorithm>
#include <filesystem>

#include "core/state.hpp"
#include "engine/command_line.hpp"
#include "engine/game_loop.hpp"
#include "engine/windowed_start.hpp"
#include "gui/elements/default_factory.hpp"
#include "gui/framework/factory.hpp"
#include "core/settings/user_settings_file.hpp"
#include "scenario/refresh.hpp"
#include "network/network.hpp"
#include "network/notices.hpp"
#include "network/port_mapping.hpp"
#include "parsing/text/lexer.hpp"
#include "platform/assertion.hpp"
#include "platform/message_box.hpp"
#include "platform/termination.hpp"
#include "platform/user_folders.hpp"
#include "scenario/build_scenario.hpp"
#include "serialization/checksum.hpp"
#include "serialization/file_names.hpp"
#include "serialization/game_files.hpp"
#include "text/locales.hpp"

namespace engine {

namespace {

constexpr char report_file_name[] = "scenario_errors.txt";

// Appends the lines of `text` that `earlier` does not hold, then remembers all of them.
void append_new_lines(std::string& out, std::set<std::string>& earlier, std::string const& text) {
	std::vector<std::string> lines;
	for(size_t start = 0; start < text.size();) {
		size_t end = text.find('\n', start);
		end = end == std::string::npos ? text.size() : end + 1;
		lines.emplace_back(text, start, end - start);
		start = end;
	}
	for(auto const& l : lines)
		if(!earlier.contains(l))
			out += l;
	earlier.insert(lines.begin(), lines.end());
}

// Empties both texts for the next bookmark; the fatal flag is kept.
void empty_collector(parsers::error_handler& err) {
	bool const fatal = err.fatal;
	err = parsers::error_handler();
	err.fatal = fatal;
}

std::vector<parsers::bookmark_definition> read_bookmarks(fs::file_system const& files, parsers::error_handler& err) {
	std::vector<parsers::bookmark_definition> list;
	auto const common = fs::subfolder(fs::root_folder(files), "common");
	if(auto f = fs::open_file(common, "bookmarks.txt")) {
		err.file_name = "bookmarks.txt";
		auto const bytes = f->contents();
		parsers::token_generator gen(bytes.data, bytes.data + bytes.file_size);
		parsers::parse_bookmarks_file(gen, err, list);
	} else {
		err.file_not_opened("common/bookmarks.txt");
	}
	return list;
}

void print_text(std::string const& text) {
	std::fwrite(text.data(), 1, text.size(), stdout);
	std::fflush(stdout);
}

// A build of a large world takes seconds: the console says what the pause is.
void tell_building() {
	print_text("Building the scenario\xE2\x80\xA6\n");
}

void report_problems(problem_report const& report, bool print) {
	auto const text = report_text(report);
	if(!write_report_file(text))
		std::fprintf(stderr, "The problem report could not be written to %s\n", report_file_name);
	if(print)
		print_text(text);
}

ui::scene_id current_scene_id(sys::state& s) {
	return std::atomic_ref<ui::scene_id>(s.current_scene.id).load();
}

// Headless play with networking: a host takes its own nation in network::init, after which the
// game starts; a client is given its nation by the host.
void start_headless_network_play(sys::state& s, int32_t speed) {
	start_headless_play(s, speed);
	network::init(s);
}

// -repeat: after each game over the scenario is loaded again and play goes on. The game thread is
// stopped for the reload, so that the two never use the state at once; networking ends before the
// reload and starts again after it, while no game thread runs.
int run_repeating(sys::state& s, native_string const& scenario, int32_t speed) {
	for(;;) {
		std::thread game_thread([&s] { sys::game_loop(s); });
		while(current_scene_id(s) != ui::scene_id::game_over && !s.quit_requested.load())
			std::this_thread::sleep_for(std::chrono::milliseconds(15));
		// A fatal error on the game thread may raise the flag meanwhile: it is kept.
		uint8_t running = 0;
		bool const quit = !s.quit_requested.compare_exchange_strong(running, 1);
		game_thread.join();
		if(sys::ended_by_fatal_error(s))
			return 1;
		if(quit)
			return 0;
		s.quit_requested.store(0);
		network::finish(s, true);
		s.game_speed.exchange(0);
		if(!load_scenario(s, scenario)) {
			show_unreadable_scenario(scenario);
			return 1;
		}
		text::start_locale(s); // the reload replaced the keys
		start_headless_network_play(s, speed);
	}
}

// The host's router mapping lives on its own thread until the mutex is released at shutdown.
struct port_mapping_runner {
	std::mutex until_exit;
	std::thread thread;
	void start() {
		until_exit.lock();
		thread = std::thread([this] { network::port_mapping_thread(until_exit); });
	}
	~port_mapping_runner() {
		if(thread.joinable()) {
			until_exit.unlock();
			thread.join();
		}
	}
};

// A process killed between writing a file and renaming it over the old one leaves its temporary
// file behind: those of processes that no longer run go at start.
void remove_stale_temporaries() {
	for(auto const& f : { fs::settings_folder(), fs::save_games_folder(), fs::templates_folder(), fs::oos_folder(),
		fs::scenarios_folder(), fs::data_dumps_folder() })
		(void)fs::remove_stale_temporaries(f);
}

// The environment's copy of the password is not left readable in the process.
void wipe_password_variable() {
	if(char* p = std::getenv(password_variable)) {
		network::wipe(p, std::strlen(p));
		unsetenv(password_variable);
	}
}

} // namespace

void start_headless_play(sys::state& s, int32_t speed) {
	s.game_speed.exchange(speed);
	s.paused_by_popup.store(0);
	std::atomic_ref<ui::scene_id>(s.current_scene.id).store(ui::scene_id::in_game);
	s.local_player_nation = dcon::nation_id{};
}

void problem_report::append(parsers::error_handler const& err) {
	append_new_lines(errors_text, earlier_errors, err.errors());
	append_new_lines(warnings_text, earlier_warnings, err.warnings());
}

std::string report_text(problem_report const& report) {
	if(report.empty())
		return std::string();
	// Warnings alone make nothing unstable: the warning and the errors' list are for errors.
	if(report.errors().empty())
		return "The following problems were encountered while creating the scenario:\r\n\r\nWarnings:\r\n"
			+ report.warnings();
	std::string text = "You can still play the mod, but it might be unstable\r\n"
		"The following problems were encountered while creating the scenario:\r\n\r\nErrors:\r\n";
	text += report.errors();
	text += "\r\n\r\nWarnings:\r\n";
	text += report.warnings();
	return text;
}

bool write_report_file(std::string const& text) {
	if(text.size() > UINT32_MAX)
		return false;
	return fs::write_file(fs::settings_folder(), report_file_name, text.data(), uint32_t(text.size()));
}

int validate_exit_code(problem_report const& report) {
	return report.errors().empty() ? 0 : 1;
}

std::vector<sys::mod_descriptor> read_mod_files(std::vector<std::string> const& names, parsers::error_handler& err) {
	static constexpr auto refused_mod = parsers::make_report("Mod file mod/", parsers::report::name,
		" names a folder outside the game folder, so the mod is not loaded\n");
	static constexpr auto missing_folder = parsers::make_report("Mod folder ", parsers::report::name,
		" does not exist, so the mod is not loaded\n");
	fs::file_system local;
	[[maybe_unused]] bool const game_root = local.add_root(".");
	ENGINE_ASSERT(game_root, "the game folder is always a valid root");
	auto const mod_folder = fs::subfolder(fs::root_folder(local), "mod");
	std::vector<sys::mod_descriptor> mods;
	for(auto const& name : names) {
		auto f = fs::open_file(mod_folder, name);
		if(!f) {
			err.file_not_opened("mod/" + name);
			continue;
		}
		parsers::error_handler dropped;
		auto const bytes = f->contents();
		parsers::token_generator gen(bytes.data, bytes.data + bytes.file_size);
		auto mod = parsers::parse_mod_file(gen, dropped);
		if(mod.folder_refused) {
			err.error(refused_mod, name, 0);
			continue;
		}
		// The mod still loads without the refused replacement: the game's copy of that folder stays.
		for(auto const& r : mod.refused_replace_paths)
			err.error(parsers::make_report("Mod file mod/", std::string_view(name), " names the replaced folder ", parsers::report::name,
						  " outside the game folder, so that folder is not replaced\n"),
				r, 0);
		// A missing folder would make the scenario file name a root that does not exist, and so
		// unreadable: the mod is left out instead.
		if(!mod.folder_exists(local)) {
			err.error(missing_folder, mod.path, 0);
			continue;
		}
		mods.push_back(std::move(mod));
	}
	return mods;
}

native_string build_mod_path(std::vector<sys::mod_descriptor> const& mods, parsers::error_handler& err) {
	static constexpr auto refused_root = parsers::make_report("The folder of mod ", parsers::report::name,
		" cannot be used, so the mod is not loaded\n");
	fs::file_system files;
	[[maybe_unused]] bool const game_root = files.add_root(".");
	ENGINE_ASSERT(game_root, "the game folder is always a valid root");
	for(auto const& m : mods)
		if(!m.append_roots(files))
			err.error(refused_root, m.name.empty() ? m.path : m.name, 0);
	return files.roots_to_text();
}

native_string build_mod_path(std::vector<sys::mod_descriptor> const& mods) {
	parsers::error_handler dropped;
	return build_mod_path(mods, dropped);
}

void build_one_bookmark(sys::state& s, parsers::bookmark_definition const& bookmark, parsers::error_handler& err) {
	sys::build_scenario(s, err, bookmark.date);
	// The derived data of the finished build; the builder cannot reach this layer itself.
	if(!err.fatal)
		sys::fill_unsaved_data(s);
}

native_string free_scenario_file_name(uint64_t seconds) {
	return fs::first_free_name(fs::scenarios_folder(), [&](uint32_t n) { return sys::scenario_file_name(seconds, n); });
}

namespace {

// The last line of the text, without its line feed.
std::string last_line(std::string const& text) {
	size_t end = text.size();
	while(end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r'))
		--end;
	size_t start = end;
	while(start > 0 && text[start - 1] != '\n')
		--start;
	return text.substr(start, end - start);
}

} // namespace

build_result build_scenarios(native_string const& mod_path, bool development, problem_report& report,
	bookmark_builder build) {
	return build_scenarios(mod_path, development ? development_file_name(mod_path) : native_string(), report, build);
}

build_result build_scenarios(native_string const& mod_path, native_string const& development_file, problem_report& report,
	bookmark_builder build) {
	bool const development = !development_file.empty();
	build_result result;
	fs::file_system files;
	[[maybe_unused]] bool const roots_taken = files.roots_from_text(mod_path);
	ENGINE_ASSERT(roots_taken, "the mod path holds only roots that were accepted");

	parsers::error_handler err;
	auto const bookmarks = read_bookmarks(files, err);
	std::array<uint8_t, 64> kept_checksum = {};
	for(size_t i = 0; i < bookmarks.size(); ++i) {
		report.append(err);
		empty_collector(err);

		auto s = sys::make_state();
		[[maybe_unused]] bool const state_roots = s->file_roots.roots_from_text(mod_path);
		// The program's own interface definitions are built into the scenario beside the game's.
		(void)s->file_roots.set_assets_folder(fs::find_program_assets_folder({}));
		build(*s, bookmarks[i], err);
		if(err.fatal) {
			result.fatal = true;
			// A step that set the flag by hand left no line: the last error stands for it.
			result.fatal_problem = err.fatal_problem().empty() ? last_line(err.errors()) : err.fatal_problem();
			break;
		}
		if(i == 0) {
			result.scenario_file = development ? development_file
				: free_scenario_file_name(uint64_t(std::time(nullptr)));
			// A file that could not be written shows when it is loaded.
			(void)sys::write_scenario_file(*s, result.scenario_file, development ? 0 : 1);
			kept_checksum = s->scenario_checksum;
		} else {
			s->scenario_checksum = kept_checksum;
			if(!sys::write_save_file(*s, sys::save_kind::bookmark, bookmarks[i].name))
				std::fprintf(stderr, "The bookmark save of %s could not be written\n", bookmarks[i].name.c_str());
		}
		++result.bookmarks_built;
	}
	report.append(err);
	return result;
}

bool load_scenario(sys::state& s, native_string const& name) {
	if(name.empty() || !sys::read_scenario_file(s, name))
		return false;
	sys::fill_unsaved_data(s);
	return true;
}

void start_loaded_world(sys::state& s) {
	ui::load_user_settings(s);
	s.autosave_slot = sys::first_autosave_slot();
	text::start_locale(s);
	ui::fill_definitions_by_name(s);
	ui::install_default_factory(s);
}

bool load_world(sys::state& s, native_string_view assets_folder, native_string const& scenario_file) {
	if(!s.file_roots.set_assets_folder(assets_folder) || !load_scenario(s, scenario_file))
		return false;
	start_loaded_world(s);
	return true;
}

void show_unreadable_scenario(native_string const& name) {
	window::emit_error_message("Scenario file " + name + " could not be read", true);
}

void show_fatal_build(build_result const& built) {
	// What stops a build is what a game folder always has (a required file, every nation's government,
	// the factories' workers): the player most likely started in the wrong folder or lacks a base game.
	auto const problem = built.fatal_problem.empty() ? std::string("The scenario could not be built") : built.fatal_problem;
	window::emit_error_message(problem + "\nthis folder is not a game folder, or its base game is missing", true);
}

native_string development_file_name(native_string const& mod_path) {
	fs::file_system files;
	[[maybe_unused]] bool const roots_taken = files.roots_from_text(mod_path);
	ENGINE_ASSERT(roots_taken, "the mod path holds only roots that were accepted");
	(void)files.set_assets_folder(fs::find_program_assets_folder({})); // none found: the roots alone
	auto const stamp = fs::content_stamp(files);
	auto const digest = sys::blake2b_512(stamp.data(), stamp.size());
	uint64_t value = 0;
	std::memcpy(&value, digest.data, sizeof(value));
	return sys::development_scenario_file_name(value);
}

void remove_other_development_files(native_string const& kept) {
	auto const folder = fs::scenarios_folder().relative_path;
	if(folder.empty())
		return;
	std::error_code ec;
	std::vector<std::filesystem::path> stale;
	for(auto const& e : std::filesystem::directory_iterator(folder, ec)) {
		auto const name = e.path().filename().string();
		// "development_test_file.bin": an earlier program's, named by nothing.
		bool const development = name == "development_test_file.bin" ||
			(name.starts_with(sys::development_scenario_file_prefix) && name.ends_with(".bin"));
		if(development && name != kept)
			stale.push_back(e.path());
	}
	for(auto const& p : stale)
		std::filesystem::remove(p, ec);
}

bool development_start(sys::state& s) {
	auto const mod_path = build_mod_path({});
	auto const name = development_file_name(mod_path);
	if(load_scenario(s, name))
		return true;
	problem_report report;
	tell_building();
	auto const built = build_scenarios(mod_path, name, report);
	if(!report.errors().empty())
		report_problems(report, false);
	if(built.fatal) {
		show_fatal_build(built);
		return false;
	}
	remove_other_development_files(name);
	if(!load_scenario(s, name)) {
		show_unreadable_scenario(name);
		return false;
	}
	return true;
}

int run(int argc, char** argv) {
	command::install_notice_rows();
	auto options = parse_command_line(argc, argv, std::getenv(password_variable));
	wipe_password_variable();
	remove_stale_temporaries();
	sys::state& s = sys::game_state;
	// The program's own assets (shaders, fonts, interface textures and sounds); loads keep it.
	(void)s.file_roots.set_assets_folder(fs::find_program_assets_folder({}));
	port_mapping_runner port_mapping;
	if(options.start_port_mapping)
		port_mapping.start();

	s.network_mode = sys::network_mode_type(options.network_mode);
	s.network_data.ip_address = options.host_address;
	std::memcpy(s.network_data.player_name.data(), options.player_name.data(),
		std::min(s.network_data.player_name.size(), options.player_name.size()));
	s.network_data.password = options.password;
	network::wipe(options.password.data(), options.password.size());
	s.network_data.as_v6 = options.as_v6;
	if(uint16_t const port = port_from_text(std::getenv(port_variable)))
		s.network_data.port = port;
	s.network_data.headless = options.headless ? 1 : 0;

	// A run that opens a window shows a fatal error before it exists as a box too; a headless one
	// keeps to standard error.
	window::set_boxes_without_window(!options.headless);

	native_string loaded;
	if(options.any_argument) {
		for(auto const& f : options.scenario_files) {
			if(!load_scenario(s, f)) {
				show_unreadable_scenario(f);
				return 1;
			}
			loaded = f;
		}
		if(options.scenario_files.empty()) {
			problem_report report;
			parsers::error_handler mod_problems;
			auto const mod_path = build_mod_path(read_mod_files(options.mod_files, mod_problems), mod_problems);
			report.append(mod_problems);
			tell_building();
			auto const built = build_scenarios(mod_path, false, report);
			if(!report.empty()) {
				report_problems(report, true);
				if(options.validate)
					return validate_exit_code(report);
			}
			if(built.fatal) {
				show_fatal_build(built);
				return 1;
			}
			if(!load_scenario(s, built.scenario_file)) {
				show_unreadable_scenario(built.scenario_file);
				return 1;
			}
			loaded = built.scenario_file;
		}
	} else {
		[[maybe_unused]] bool const game_root = s.file_roots.add_root(".");
		if(!development_start(s))
			return 1;
		loaded = s.loaded_scenario_file;
	}

	start_loaded_world(s);
	// Asked to end while the scenario was made or read: nothing was started yet.
	if(sys::termination_requested())
		return 0;
	if(!options.headless) {
		// The player picks a nation in the nation-picking scene. Until the interface can show it, a
		// windowed start given -speed plays as a headless one does, so the running game can be watched.
		if(options.speed_given)
			start_headless_play(s, options.speed);
		int const code = run_windowed(s, creation_settings_from(s), frame_handlers());
		network::finish(s, true);
		return code;
	}
	start_headless_network_play(s, options.speed);
	int code = 0;
	if(options.repeat) {
		code = run_repeating(s, loaded, options.speed);
	} else {
		sys::game_loop(s);
		code = sys::ended_by_fatal_error(s) ? 1 : 0;
	}
	network::finish(s, true);
	return code;
}

} // namespace engine
