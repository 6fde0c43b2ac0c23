// The steps of a scenario build, in their fixed order: each file may name what earlier files made.
#include "scenario/build_scenario.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "core/state.hpp"
#include "gamerules/culture/reforms.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "parsing/definitions/defines_file.hpp"
#include "parsing/interface/ui_definitions_loader.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"
#include "platform/parallel.hpp"
#include "scenario/nations/countries.hpp"
#include "scenario/finishing.hpp"
#include "scenario/culture/culture.hpp"
#include "scenario/economy/economy.hpp"
#include "scenario/scripted/events.hpp"
#include "scenario/history/history.hpp"
#include "scenario/map/map_definitions.hpp"
#include "scenario/nations/military.hpp"
#include "scenario/scripted/modifiers.hpp"
#include "scenario/scripted/static_modifiers.hpp"
#include "scenario/nations/leader_portraits.hpp"
#include "scenario/politics/politics.hpp"
#include "scenario/registries.hpp"
#include "scenario/work_ahead.hpp"
#include "serialization/kept_container.hpp"

namespace parsers {

namespace {

// The ;-separated files take the whole text.
using csv_parser = void (*)(std::string_view text, error_handler&, scenario_building_context&);

// The pop history folder of a date: year.month.day without leading zeros.
std::string pop_history_folder_name(sys::year_month_day date);

using kept_file = std::optional<fs::file> scenario_building_context::*;

// One file of a step: where it lies, whether the build needs it, and its reader.
struct file_step {
	std::string_view folder; // below the content root
	std::string_view name;
	bool required = true;
	file_parser parse = nullptr;
	csv_parser parse_csv = nullptr;
	kept_file keep = nullptr; // held open by the context for a second pass
};

// Every file of a folder with one extension, in listing order.
struct folder_step {
	std::string_view folder;
	std::string_view extension;
	file_parser parse = nullptr;
};

constexpr bool required = true;
constexpr bool optional_file = false;

// Readers that wrap a file's parser in the record it needs, in the shape a step calls.
void read_map_definitions_csv(std::string_view text, error_handler& err, scenario_building_context& context) {
	read_province_definitions(text.data(), text.data() + text.size(), err, context);
}
void read_adjacencies_csv(std::string_view text, error_handler& err, scenario_building_context& context) {
	read_adjacencies(text.data(), text.data() + text.size(), err, context);
}
void read_inventions(token_generator& gen, error_handler& err, scenario_building_context& context, culture::tech_category category) {
	invention_file_context file{ context, category };
	parse_inventions_file(gen, err, file);
}
void read_province_history_csv(std::string_view text, error_handler& err, scenario_building_context& context) {
	parse_province_history_csv(context.state, text.data(), text.data() + text.size(), err, context);
}
void read_province_history(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::province_id p) {
	province_file_context file{ context, p };
	parse_province_history_file(gen, err, file);
}
void read_poptype(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::pop_type_id id) {
	poptype_context file{ context, id };
	parse_poptype_file(gen, err, file);
}
void read_oob(token_generator& gen, error_handler& err, scenario_building_context& context, dcon::nation_id n) {
	oob_file_context file{ context, n };
	parse_oob_file(gen, err, file);
}
void read_country_history(token_generator& gen, error_handler& err, scenario_building_context& context,
	dcon::national_identity_id identity, dcon::nation_id n, std::vector<pending_decision>& decisions) {
	country_history_context file{ context, identity, n, decisions };
	parse_country_history_file(gen, err, file);
}
void read_war_history(token_generator& gen, error_handler& err, scenario_building_context& context) {
	war_history_context file(context);
	parse_war_history_file(gen, err, file);
}

// The files and folders the build reads, each with its reader.
constexpr file_step default_map{"map", "default.map", required, &parse_default_map_file};
constexpr file_step definition_csv{"map", "definition.csv", required, nullptr, &read_map_definitions_csv};
constexpr file_step adjacencies_csv{"map", "adjacencies.csv", optional_file, nullptr, &read_adjacencies_csv};
constexpr file_step countries_txt{"common", "countries.txt", required, &parse_countries_file};
constexpr folder_step extra_countries{"common\\extra_countries", ".txt", &parse_countries_file};
constexpr file_step religion_txt{"common", "religion.txt", required, &parse_religion_file};
constexpr file_step cultures_txt{"common", "cultures.txt", required, &parse_cultures_file};
constexpr file_step goods_txt{"common", "goods.txt", required, &parse_goods_file};
constexpr file_step buildings_txt{"common", "buildings.txt", required, &parse_buildings_file};
constexpr file_step ideologies_txt{"common", "ideologies.txt", required, &parse_ideologies_file, nullptr,
	&scenario_building_context::ideologies_file};
constexpr file_step issues_txt{"common", "issues.txt", required, &parse_issues_file, nullptr, &scenario_building_context::issues_file};
constexpr file_step governments_txt{"common", "governments.txt", required, &parse_governments_file};
constexpr file_step cb_types_txt{"common", "cb_types.txt", required, &parse_cb_types_file, nullptr, &scenario_building_context::cb_types_file};
constexpr file_step traits_txt{"common", "traits.txt", required, &parse_traits_file};
constexpr file_step crime_txt{"common", "crime.txt", required, &parse_crime_file, nullptr, &scenario_building_context::crimes_file};
constexpr file_step triggered_modifiers_txt{"common", "triggered_modifiers.txt", required, &parse_triggered_modifiers_file, nullptr,
	&scenario_building_context::triggered_modifiers_file};
constexpr file_step nationalvalues_txt{"common", "nationalvalues.txt", required, &parse_nationalvalues_file};
constexpr file_step static_modifiers_txt{"common", "static_modifiers.txt", required, &parse_static_modifiers_file};
constexpr file_step event_modifiers_txt{"common", "event_modifiers.txt", required, &parse_event_modifiers_file};
constexpr folder_step event_modifiers_folder{"common\\event_modifiers", ".txt", &parse_event_modifiers_file};
constexpr file_step rebel_types_txt{"common", "rebel_types.txt", required, &parse_rebel_types_file, nullptr,
	&scenario_building_context::rebel_types_file};
constexpr file_step terrain_txt{"map", "terrain.txt", required, &parse_terrain_file};
constexpr file_step region_txt{"map", "region.txt", required, &parse_region_file};
constexpr file_step region_sea_txt{"map", "region_sea.txt", optional_file, &parse_region_file};
constexpr file_step super_region_txt{"map", "super_region.txt", optional_file, &parse_region_file};
constexpr file_step continent_txt{"map", "continent.txt", required, &parse_continent_file};
constexpr file_step climate_txt{"map", "climate.txt", required, &parse_climate_file};
constexpr file_step technology_txt{"common", "technology.txt", required, &parse_technology_file};
constexpr folder_step units_folder{"units", ".txt", &parse_units_file};
constexpr folder_step scripted_triggers_folder{"scripted triggers", ".txt", &parse_scripted_triggers_file};
constexpr file_step national_focus_txt{"common", "national_focus.txt", required, &parse_national_focus_file};
constexpr file_step pop_types_txt{"common", "pop_types.txt", required, &parse_pop_types_file};
constexpr file_step on_actions_txt{"common", "on_actions.txt", required, &parse_on_actions_file};
constexpr file_step production_types_txt{"common", "production_types.txt", required};
constexpr folder_step decisions_folder{"decisions", ".txt", &parse_decisions_file};
constexpr folder_step events_folder{"events", ".txt", &parse_events_file};
constexpr folder_step news_folder{"news", ".txt", &parse_news_file};
constexpr folder_step tutorial_folder{"tutorial", ".txt", &parse_tutorial_file};
constexpr folder_step battleplans_folder{"battleplans", ".txt", &parse_battleplan_file};
constexpr folder_step diplomacy_folder{"history\\diplomacy", ".txt", &parse_diplomacy_history_file};
constexpr folder_step wars_folder{"history\\wars", ".txt", &read_war_history};

void step_done(sys::build_options const& options, std::string_view name) {
	if(options.step_done)
		options.step_done(name);
}

fs::folder folder_at(sys::state const& s, std::string_view path) {
	return fs::subfolder(fs::root_folder(s.file_roots), path);
}

token_generator generator_of(fs::file const& f) {
	auto const c = f.contents();
	return token_generator(c.data, c.data + c.file_size);
}

std::string_view text_of(fs::file const& f) {
	auto const c = f.contents();
	return std::string_view(c.data, size_t(c.file_size));
}

std::optional<fs::file> open_step_file(sys::state const& s, file_step const& step) {
	return fs::open_file(folder_at(s, step.folder), step.name);
}

// Reports a missing required file (fatal), reads, and keeps the file open where the step says.
void read_opened_file(file_step const& step, std::optional<fs::file> file, error_handler& err, scenario_building_context& context,
	sys::build_options const& options) {
	if(!file) {
		if(step.required) {
			err.file_not_opened(std::string(step.folder) + "/" + std::string(step.name));
			err.mark_fatal();
		}
		step_done(options, step.name);
		return;
	}
	err.file_name = std::string(step.name);
	if(step.parse) {
		auto gen = generator_of(*file);
		step.parse(gen, err, context);
	} else if(step.parse_csv) {
		step.parse_csv(text_of(*file), err, context);
	}
	if(step.keep)
		context.*step.keep = std::move(file);
	step_done(options, step.name);
}

void read_file(file_step const& step, error_handler& err, scenario_building_context& context, sys::build_options const& options) {
	read_opened_file(step, open_step_file(context.state, step), err, context, options);
}

// The single files of the steps from the countries on, opened at once on the worker pool while the
// map and interface steps run; each step then only reads its own.
constexpr std::array<file_step const*, 27> files_opened_ahead{&countries_txt, &religion_txt, &cultures_txt, &goods_txt,
	&buildings_txt, &ideologies_txt, &issues_txt, &governments_txt, &cb_types_txt, &traits_txt, &crime_txt,
	&triggered_modifiers_txt, &nationalvalues_txt, &static_modifiers_txt, &event_modifiers_txt, &rebel_types_txt, &terrain_txt,
	&region_txt, &region_sea_txt, &super_region_txt, &continent_txt, &climate_txt, &technology_txt, &national_focus_txt,
	&pop_types_txt, &on_actions_txt, &production_types_txt};

struct opened_step_files {
	std::array<std::optional<fs::file>, files_opened_ahead.size()> files;

	// The step's file, taken; a step read twice or not in the list opens its file then.
	std::optional<fs::file> take(sys::state const& s, file_step const& step) {
		for(size_t i = 0; i < files_opened_ahead.size(); ++i)
			if(files_opened_ahead[i] == &step && files[i])
				return std::exchange(files[i], std::nullopt);
		return open_step_file(s, step);
	}
};

opened_step_files open_step_files(sys::state const& s) {
	opened_step_files result;
	parallel::for_each_range(0, files_opened_ahead.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			result.files[i] = open_step_file(s, *files_opened_ahead[i]);
	});
	return result;
}

std::string absolute_name(fs::found_file const& f) {
	return text::wide_to_narrow(f.path());
}

// Opens every listed file at once on the worker pool: much of a folder step's time on a full-size
// world is the system calls of thousands of small files. The readers then take them one after the
// other in list order; a file that does not open stays empty and is skipped, as before.
std::vector<std::optional<fs::file>> open_all(std::vector<fs::found_file> const& files) {
	std::vector<std::optional<fs::file>> opened(files.size());
	parallel::for_each_range(0, files.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			opened[i] = files[i].open();
	});
	return opened;
}

// Each file of a listed folder that opened, with file_name its absolute path. Held files go to
// `held` when given.
void read_opened_files(folder_step const& step, std::vector<fs::found_file> const& files, std::vector<std::optional<fs::file>>& opened,
	error_handler& err, scenario_building_context& context, sys::build_options const& options, std::vector<fs::file>* held = nullptr) {
	for(size_t i = 0; i < files.size(); ++i) {
		auto& file = opened[i];
		if(!file)
			continue;
		err.file_name = absolute_name(files[i]);
		if(step.parse) {
			auto gen = generator_of(*file);
			step.parse(gen, err, context);
		}
		if(held)
			held->push_back(std::move(*file));
	}
	step_done(options, step.folder);
}

void read_folder(folder_step const& step, error_handler& err, scenario_building_context& context, sys::build_options const& options) {
	auto const files = fs::list_files(folder_at(context.state, step.folder), step.extension);
	auto opened = open_all(files);
	read_opened_files(step, files, opened, err, context, options);
}

fs::folder picture_folder(sys::state const& s, std::string_view kind) {
	return fs::subfolder(fs::subfolder(fs::subfolder(fs::root_folder(s.file_roots), "gfx"), "pictures"), kind);
}

std::vector<std::string_view> texts_of(std::vector<std::optional<fs::file>> const& opened) {
	std::vector<std::string_view> texts;
	for(auto const& f : opened)
		if(f)
			texts.push_back(text_of(*f));
	return texts;
}

// Reads every kept block again, in the order its first pass met them. The map is walked by position:
// a reader may add entries.
template<typename id_type>
void second_pass(ordered_map<std::string, pending_content<id_type>>& pending, std::string_view file_name,
	void (*read)(token_generator&, error_handler&, scenario_building_context&, id_type), error_handler& err,
	scenario_building_context& context, sys::build_options const& options) {
	err.file_name = std::string(file_name);
	for(size_t i = 0; i < pending.size(); ++i) {
		auto gen = pending.at_position(i).second.generator;
		auto const id = pending.at_position(i).second.id;
		read(gen, err, context, id);
	}
	step_done(options, file_name);
}

void check_unit_roles(sys::state& s, error_handler& err) {
	static constexpr auto no_infantry = make_report("No infantry (or equivalent unit type) found\n");
	static constexpr auto no_irregular = make_report("No irregular (or equivalent unit type) found\n");
	static constexpr auto no_artillery = make_report("No artillery (or equivalent unit type) found\n");
	if(!s.military_definitions.infantry)
		err.error(no_infantry, {}, 0);
	if(!s.military_definitions.irregular)
		err.error(no_irregular, {}, 0);
	if(!s.military_definitions.artillery)
		err.error(no_artillery, {}, 0);
}

// The province history's files, listed: of each sub-folder its tables (.csv), then its text files
// (.txt), in list order.
struct province_history_listing {
	struct folder {
		size_t tables = 0;
		size_t files = 0;
	};
	std::vector<folder> folders;
	std::vector<fs::found_file> files;
	std::vector<std::string> names; // a table's absolute, a text file's own, narrow
};

province_history_listing list_province_history(sys::state const& s) {
	province_history_listing out;
	for(auto const& sub : fs::list_folders(folder_at(s, "history\\provinces"))) {
		auto tables = fs::list_files(sub, ".csv");
		auto files = fs::list_files(sub, ".txt");
		out.folders.push_back({tables.size(), files.size()});
		for(auto& table : tables) {
			out.names.push_back(absolute_name(table));
			out.files.push_back(std::move(table));
		}
		for(auto& file : files) {
			out.names.push_back(text::wide_to_narrow(file.name()));
			out.files.push_back(std::move(file));
		}
	}
	return out;
}

// The province history's files, opened on the worker pool ahead of their step; the step reads them
// as they come (see work_ahead).
using province_history_ahead = work_ahead<province_history_listing, std::optional<fs::file>>;

province_history_ahead province_history_files(sys::state const& s) {
	return province_history_ahead([&s] { return list_province_history(s); },
		[](province_history_listing const& l) { return l.files.size(); },
		[](province_history_listing const& l, size_t i) { return l.files[i].open(); });
}

// Work of a later step done on a thread of its own while the steps before it run; take() waits for
// it, or does it then when no thread could be started. What the work reads must stay as it is until
// take.
template<typename result_type>
class prefetch {
public:
	explicit prefetch(std::function<result_type()> work) : work(std::move(work)) { }
	prefetch(prefetch const&) = delete;
	prefetch& operator=(prefetch const&) = delete;
	~prefetch() {
		if(worker.joinable())
			worker.join();
	}

	void start() {
		try {
			worker = std::thread([this] { result = work(); });
		} catch(std::system_error const&) {
		}
	}
	result_type take() {
		if(!worker.joinable())
			return work();
		worker.join();
		return std::move(result);
	}

private:
	std::function<result_type()> work;
	std::thread worker;
	result_type result;
};

void read_province_history(error_handler& err, scenario_building_context& context, province_history_ahead& ahead) {
	auto const& listing = ahead.the_list();
	size_t at = 0;
	for(auto const& sub : listing.folders) {
		for(size_t i = 0; i < sub.tables; ++i, ++at) {
			auto const table = ahead.take(at);
			if(!table)
				continue;
			err.file_name = listing.names[at];
			read_province_history_csv(text_of(*table), err, context);
		}
		// Those that name no province are not read.
		for(size_t i = 0; i < sub.files; ++i, ++at) {
			auto const& name = listing.names[at];
			auto const province = province_history_file_province(context, name);
			if(!province) {
				ahead.skip(at);
				continue;
			}
			auto const file = ahead.take(at);
			if(!file)
				continue;
			err.file_name = name;
			auto gen = generator_of(*file);
			read_province_history(gen, err, context, province);
		}
	}
}

// A folder's files with the extension, each opened (or not, when it would not open).
struct opened_folder {
	std::vector<fs::found_file> files;
	std::vector<std::optional<fs::file>> opened;
};

opened_folder list_and_open(fs::folder const& folder, native_string_view extension) {
	opened_folder result;
	result.files = fs::list_files(folder, extension);
	result.opened = open_all(result.files);
	return result;
}

// The decisions and events files, listed and opened, and the pictures they name looked for (the
// extensions in the order their readers try them), all ahead of their steps: the readers only
// read them then.
struct scripted_files {
	opened_folder decisions;
	opened_folder events;
	known_files decision_pictures;
	known_files event_pictures;
};

scripted_files list_and_open_scripted_files(sys::state const& s) {
	scripted_files result;
	result.decisions = list_and_open(folder_at(s, decisions_folder.folder), decisions_folder.extension);
	look_for_pictures(texts_of(result.decisions.opened), picture_folder(s, "decisions"), {".dds", ".tga", ".png"},
		result.decision_pictures);
	result.events = list_and_open(folder_at(s, events_folder.folder), events_folder.extension);
	look_for_pictures(texts_of(result.events.opened), picture_folder(s, "events"), {".tga", ".dds", ".png"}, result.event_pictures);
	return result;
}

// A pop history folder's files, listed: the text files, then the tables, each in list order.
struct pop_history_listing {
	std::vector<fs::found_file> files;
	std::vector<std::string> names; // absolute
	size_t text_files = 0;
};

pop_history_listing list_pop_folder(sys::state const& s, std::string const& name) {
	auto const folder = fs::subfolder(folder_at(s, "history\\pops"), name);
	pop_history_listing result;
	result.files = fs::list_files(folder, ".txt");
	result.text_files = result.files.size();
	for(auto& table : fs::list_files(folder, ".csv"))
		result.files.push_back(std::move(table));
	for(auto const& f : result.files)
		result.names.push_back(absolute_name(f));
	return result;
}

// A pop history file, opened (its text lies in the file), and read ahead when a worker opened it.
struct pop_history_file {
	std::optional<fs::file> file;
	pop_history_reading reading;
};

pop_history_text text_of(pop_history_listing const& listing, size_t i, fs::file const& file) {
	return pop_history_text{text_of(file), listing.names[i], i >= listing.text_files};
}

// A pop history folder's files, opened and read ahead on the worker pool; the step makes them as
// they come (see work_ahead): a file it opens itself it reads then.
using pop_history_ahead = work_ahead<pop_history_listing, pop_history_file>;

pop_history_ahead pop_history_files(scenario_building_context& context, std::string name) {
	return pop_history_ahead([&s = context.state, name = std::move(name)] { return list_pop_folder(s, name); },
		[](pop_history_listing const& l) { return l.files.size(); },
		[&context](pop_history_listing const& l, size_t i) {
			pop_history_file result{l.files[i].open(), {}};
			if(result.file)
				result.reading = read_pop_history_ahead(text_of(l, i, *result.file), context);
			return result;
		});
}

void make_pop_history(error_handler& err, scenario_building_context& context, pop_history_ahead& ahead) {
	auto const& listing = ahead.the_list();
	pop_history_maker maker(context);
	for(size_t i = 0; i < listing.files.size(); ++i) {
		// A file that does not open is left out.
		auto const f = ahead.take(i);
		if(f.file)
			maker.make(text_of(listing, i, *f.file), f.reading.get(), err);
	}
	// The steps after this change what the reading ahead reads.
	ahead.settle();
}

std::string own_pop_folder_name(sys::state const& s) {
	return pop_history_folder_name(s.current_date.to_ymd(s.start_date));
}

// The bookmark's own pops first; 1836.1.1 fills in only the provinces that got none from it.
void read_pop_history(error_handler& err, scenario_building_context& context, pop_history_ahead& own_folder) {
	make_pop_history(err, context, own_folder);
	if(own_pop_folder_name(context.state) == "1836.1.1")
		return;
	skip_pop_history_of_provinces_with_pops(context);
	auto fallback = pop_history_files(context, "1836.1.1");
	fallback.start();
	make_pop_history(err, context, fallback);
	clear_pop_history_skips(context);
}

// The pop types' files of the names given (with their extension), opened at once on the worker pool.
struct opened_poptype_files {
	std::vector<std::string> names;
	std::vector<std::optional<fs::file>> files;
};

opened_poptype_files open_poptype_files(sys::state const& s, std::vector<std::string> names) {
	auto const folder = folder_at(s, "poptypes");
	opened_poptype_files result{std::move(names), {}};
	result.files.resize(result.names.size());
	parallel::for_each_range(0, result.names.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			result.files[i] = fs::open_file(folder, text::narrow_to_wide(result.names[i]));
	});
	return result;
}

std::vector<std::string> poptype_file_names(scenario_building_context& context) {
	std::vector<std::string> names;
	for(size_t i = 0; i < context.map_of_poptypes.size(); ++i)
		names.push_back(context.map_of_poptypes.at_position(i).first + ".txt");
	return names;
}

// Each pop type's file, in the order the types were listed; a file opened ahead for its name is
// taken from `ahead`.
void read_poptype_files(error_handler& err, scenario_building_context& context, opened_poptype_files ahead) {
	auto const folder = folder_at(context.state, "poptypes");
	for(size_t i = 0; i < context.map_of_poptypes.size(); ++i) {
		auto const name = context.map_of_poptypes.at_position(i).first + ".txt";
		auto const id = context.map_of_poptypes.at_position(i).second;
		bool const opened_ahead = i < ahead.names.size() && ahead.names[i] == name;
		auto file = opened_ahead ? std::move(ahead.files[i]) : fs::open_file(folder, text::narrow_to_wide(name));
		if(!file)
			continue;
		err.file_name = name;
		auto gen = generator_of(*file);
		read_poptype(gen, err, context, id);
	}
}

// The orders of battle and the country histories, listed and opened ahead of their steps.
struct history_files {
	opened_folder units;      // history/units
	opened_folder units_year; // history/units/<the bookmark's year>
	opened_folder countries;  // history/countries
	// The files' own names, narrow, of each folder in list order.
	std::vector<std::string> unit_names;
	std::vector<std::string> unit_year_names;
	std::vector<std::string> country_names;
};

std::vector<std::string> own_names(opened_folder const& folder) {
	std::vector<std::string> names;
	for(auto const& f : folder.files)
		names.push_back(text::wide_to_narrow(f.name()));
	return names;
}

history_files list_and_open_history_files(sys::state const& s) {
	history_files result;
	auto const units = folder_at(s, "history\\units");
	result.units = list_and_open(units, ".txt");
	result.units_year = list_and_open(fs::subfolder(units, std::to_string(s.current_date.to_ymd(s.start_date).year)), ".txt");
	result.countries = list_and_open(folder_at(s, "history\\countries"), ".txt");
	result.unit_names = own_names(result.units);
	result.unit_year_names = own_names(result.units_year);
	result.country_names = own_names(result.countries);
	return result;
}

void read_oob_files(error_handler& err, scenario_building_context& context, history_files const& history) {
	// Files are opened before their nations are looked up, which reports: every file is opened.
	auto read = [&](std::string const& name, std::optional<fs::file> const& file) {
		auto const nation = oob_file_nation(context, name, err);
		if(!nation)
			return;
		if(!file)
			return;
		err.file_name = name;
		auto gen = generator_of(*file);
		read_oob(gen, err, context, nation);
	};
	auto const& units = history.units;
	for(size_t i = 0; i < units.files.size(); ++i) {
		// The game data ships a k4dd2.txt here that is no nation's order of battle (one in a year folder is read).
		if(history.unit_names[i] != "k4dd2.txt")
			read(history.unit_names[i], units.opened[i]);
	}
	auto const& year = history.units_year;
	for(size_t i = 0; i < year.files.size(); ++i)
		read(history.unit_year_names[i], year.opened[i]);
}

void read_country_history(error_handler& err, scenario_building_context& context, history_files const& history) {
	context.history_decisions.clear();
	// Every file is opened at once, before the lookups of identities and nations, which report and
	// make nations in file order.
	auto const& files = history.countries.files;
	auto const& opened = history.countries.opened;
	for(size_t i = 0; i < files.size(); ++i) {
		auto const& name = history.country_names[i];
		auto const identity = country_history_file_identity(context, name, err);
		if(!identity)
			continue;
		auto const nation = country_history_nation(context.state, identity);
		if(!nation)
			continue;
		auto const& file = opened[i];
		if(!file)
			continue;
		err.file_name = name;
		auto gen = generator_of(*file);
		read_country_history(gen, err, context, identity, nation, context.history_decisions);
	}
}

void read_inventions(error_handler& err, scenario_building_context& context) {
	auto const files = fs::list_files(folder_at(context.state, "inventions"), ".txt");
	auto opened = open_all(files);
	for(size_t i = 0; i < files.size(); ++i) {
		auto& file = opened[i];
		if(!file)
			continue;
		err.file_name = absolute_name(files[i]);
		auto gen = generator_of(*file);
		read_inventions(gen, err, context, invention_category_of_file(text::wide_to_narrow(files[i].name())));
		context.invention_files.push_back(std::move(*file));
	}
}

void read_production_types(error_handler& err, scenario_building_context& context, std::optional<fs::file> file) {
	if(!file) {
		err.file_not_opened("common/production_types.txt");
		err.mark_fatal();
		return;
	}
	err.file_name = std::string(production_types_txt.name);
	auto gen = generator_of(*file);
	production_context production{ context, {}, false };
	parse_production_types_file(gen, err, production);
	check_production_types(production, err);
}

std::string pop_history_folder_name(sys::year_month_day date) {
	return std::to_string(date.year) + "." + std::to_string(date.month) + "." + std::to_string(date.day);
}

} // namespace

// A name missed here (a decision's own name, looked for when it names no picture) is looked for when
// it is asked; one found here that is never asked costs only its lookup.
std::vector<std::string> picture_names_in(std::string_view text) {
	std::vector<std::string> names;
	token_generator gen(text);
	while(true) {
		auto const t = gen.get();
		if(t.type == token_type::end_of_file)
			break;
		if(t.type != token_type::identifier || !is_fixed_token_ci(t.content, "picture") ||
			gen.peek().type != token_type::special_identifier || gen.peek().content != "=")
			continue;
		auto const value = gen.peek_second();
		if(value.type == token_type::identifier || value.type == token_type::quoted_string)
			names.emplace_back(value.content);
	}
	return names;
}

void look_for_pictures(std::vector<std::string_view> const& texts, fs::folder const& folder,
	std::array<char const*, 3> const& extensions, known_files& known) {
	std::vector<std::vector<std::string>> per_text(texts.size());
	parallel::for_each_range(0, texts.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			per_text[i] = picture_names_in(texts[i]);
	});
	std::vector<std::string> names;
	for(auto& of_text : per_text)
		names.insert(names.end(), std::make_move_iterator(of_text.begin()), std::make_move_iterator(of_text.end()));
	look_for_files(names, folder, extensions, known);
}

void look_for_files(std::vector<std::string> const& names, fs::folder const& folder,
	std::array<char const*, 3> const& extensions, known_files& known) {
	std::vector<native_string> files;
	for(auto const& name : names)
		for(auto const* extension : extensions)
			files.push_back(text::narrow_to_wide(name) + text::narrow_to_wide(extension));
	auto const found = fs::find_files(folder, files);
	for(size_t i = 0; i < files.size(); ++i)
		known.found.emplace(files[i], found[i] != 0);
}

} // namespace parsers

namespace sys {

namespace {

// A content folder that exists but could not be listed was read as empty: the files it holds are lost.
void report_unreadable_folders(state const& s, parsers::error_handler& err) {
	static constexpr auto form = parsers::make_report("Folder ", parsers::report::name, " could not be read\n");
	for(auto const& path : s.file_roots.unreadable_folders())
		err.error(form, path.starts_with("./") ? std::string_view(path).substr(2) : std::string_view(path), 0);
}

} // namespace

date bookmark_start(state const& s, year_month_day bookmark_date, parsers::error_handler& err) {
	date const start(bookmark_date, s.start_date);
	int64_t const days = year_month_day_to_days(bookmark_date) - s.start_date;
	if(days >= 0 && days == int64_t(start.value) - 1)
		return start;
	auto const text = [](year_month_day d) {
		return std::to_string(d.year) + "." + std::to_string(d.month) + "." + std::to_string(d.day);
	};
	auto const asked = text(bookmark_date);
	auto const first = text(civil_from_days(s.start_date));
	auto const taken = text(start.to_ymd(s.start_date));
	if(days < 0)
		err.error(parsers::make_report("Bookmark date ", parsers::report::name, " is before the start date ", std::string_view(first),
					  ", so the game starts on the start date\n"),
			asked, 0);
	else
		err.error(parsers::make_report("Bookmark date ", parsers::report::name, " is further after the start date ",
					  std::string_view(first), " than a date holds, so the game starts on ", std::string_view(taken), "\n"),
			asked, 0);
	return start;
}

namespace {

// The build's steps. Given somewhere to keep its context, it leaves out the history readers and the
// finish (the map thread is joined instead) and hands the context out: what history_readers reads over.
void build_steps(state& s, parsers::error_handler& err, year_month_day bookmark_date, build_options const& options,
	std::unique_ptr<parsers::scenario_building_context>* kept_context) {
	using namespace parsers;
	bool const history = kept_context == nullptr;
	auto made_context = std::make_unique<scenario_building_context>(s);
	auto& context = *made_context;
	// The province history files are listed and opened while the steps before them run: on a
	// full-size world they are thousands of small files, whose system calls would otherwise hold the
	// build up. The step decides which of them it reads, in list order, and opens any that no worker
	// has come to yet itself.
	prefetch<opened_step_files> step_files_ahead([&s] { return open_step_files(s); });
	step_files_ahead.start();
	// The pictures the technologies may have are looked for while the steps up to theirs run.
	prefetch<known_files> technology_pictures([&s] { return look_for_technology_pictures(s); });
	technology_pictures.start();
	auto province_history = province_history_files(s);
	if(history)
		province_history.start();
	// The map, then its images on their own thread while the interface files are read. The text keys
	// are made in the order of the interface files first and the provinces' names next, which the
	// map's images do not read.
	context.province_names_later = true;
	read_file(default_map, err, context, options);
	read_file(definition_csv, err, context, options);
	err.file_name = std::string(adjacencies_csv.name);
	read_file(adjacencies_csv, err, context, options);
	apply_colour_aliases(context);
	step_done(options, "colour aliases");
	map_image_thread map_thread;
	map_thread.start(s, context, err);
	step_done(options, "map thread start");
	// Their script buttons are compiled when the world is finished.
	ui::load_definitions(s.file_roots, err, context.gfx_context);
	step_done(options, "interface files");
	auto step_files = step_files_ahead.take();
	auto read_ahead = [&](file_step const& step) { read_opened_file(step, step_files.take(s, step), err, context, options); };
	name_provinces(context);
	context.province_names_later = false;
	// Common definitions.
	load_leader_portraits(err, context);
	step_done(options, "leader portraits");
	read_ahead(countries_txt);
	read_folder(extra_countries, err, context, options);
	// The identities' own files are opened while the steps up to theirs run.
	prefetch<opened_country_files> country_files([&s, paths = context.country_file_names] { return open_country_files(s, paths); });
	country_files.start();
	read_ahead(religion_txt);
	read_ahead(cultures_txt);
	make_reserved_commodity(context);
	step_done(options, "reserved commodity");
	read_ahead(goods_txt);
	read_ahead(buildings_txt);
	read_ahead(ideologies_txt);
	read_ahead(issues_txt);
	set_issue_types(context);
	step_done(options, "issue types");
	read_ahead(governments_txt);
	read_ahead(cb_types_txt);
	read_ahead(traits_txt);
	read_ahead(crime_txt);
	read_ahead(triggered_modifiers_txt);
	read_ahead(nationalvalues_txt);
	read_ahead(static_modifiers_txt);
	read_ahead(event_modifiers_txt);
	read_folder(event_modifiers_folder, err, context, options);
	// Defines and dates.
	read_defines_files(s, folder_at(s, "common"), err);
	s.current_date = bookmark_start(s, bookmark_date, err);
	step_done(options, "defines");
	// The orders of battle and the country histories (hundreds of small files each) are listed and
	// opened while the steps before them run; the units' year folder is the bookmark's.
	prefetch<history_files> history_folders([&s] { return list_and_open_history_files(s); });
	if(history)
		history_folders.start();
	// The decisions and events files, and the pictures they name, likewise.
	prefetch<scripted_files> scripted_folders([&s] { return list_and_open_scripted_files(s); });
	scripted_folders.start();
	// Pop types, rebels, the map's regions and climates, technologies, inventions and units.
	list_pop_type_files(fs::root_folder(context.state.file_roots), err, context);
	step_done(options, "pop type listing");
	// Their files are opened while the steps up to theirs run.
	prefetch<opened_poptype_files> poptype_files([&s, names = poptype_file_names(context)] { return open_poptype_files(s, names); });
	poptype_files.start();
	read_ahead(rebel_types_txt);
	read_ahead(terrain_txt);
	read_ahead(region_txt);
	read_ahead(region_sea_txt);
	read_ahead(super_region_txt);
	read_ahead(continent_txt);
	read_ahead(climate_txt);
	context.tech_pictures.found.merge(technology_pictures.take().found);
	read_ahead(technology_txt);
	read_inventions(err, context);
	step_done(options, "inventions");
	make_base_unit_types(context);
	read_folder(units_folder, err, context, options);
	check_unit_roles(s, err);
	step_done(options, "unit roles");
	// Arrays keyed by what is now known, scripted triggers, the country files.
	size_arrays_after_unit_checks(s, context);
	step_done(options, "array widths after the units");
	// The bookmark's own pop history folder is listed, opened and read ahead while the steps up to the
	// pop history run: the reading ahead reads only what the steps after the rebel types leave alone
	// (see read_pop_history_ahead). It starts after the widths, whose fresh arrays it would otherwise
	// fault in beside.
	auto pop_history = pop_history_files(context, own_pop_folder_name(s));
	if(history)
		pop_history.start();
	make_government_names(context);
	step_done(options, "government names");
	read_folder(scripted_triggers_folder, err, context, options);
	read_country_files(err, context, country_files.take());
	step_done(options, "country files");
	// Province and pop history, pop type files.
	if(history) {
		read_province_history(err, context, province_history);
		step_done(options, "province history");
		culture::set_default_issue_and_reform_options(s);
		step_done(options, "default issues");
		read_pop_history(err, context, pop_history);
		step_done(options, "pop history");
	}
	read_poptype_files(err, context, poptype_files.take());
	step_done(options, "pop type files");
	// Second passes: the kept blocks, now that every name exists.
	second_pass(context.map_of_ideologies, "ideologies.txt", read_pending_ideology, err, context, options);
	find_conservative_ideology(err, context);
	err.file_name = "triggered_modifiers.txt";
	for(size_t i = 0; i < context.triggered_modifiers.size(); ++i) {
		auto gen = context.triggered_modifiers[i].generator;
		read_pending_triggered_modifier_trigger(gen, err, context, context.triggered_modifiers[i].index);
	}
	step_done(options, "triggered modifier triggers");
	second_pass(context.map_of_cb_types, "cb_types.txt", read_pending_cb_type, err, context, options);
	second_pass(context.map_of_crimes, "crime.txt", read_pending_crime, err, context, options);
	second_pass(context.map_of_ioptions, "issues.txt", read_pending_issue_option, err, context, options);
	second_pass(context.map_of_roptions, "issues.txt", read_pending_reform_option, err, context, options);
	// Focuses, pop types, technologies and inventions, on-actions, production, rebel types.
	read_ahead(national_focus_txt);
	read_ahead(pop_types_txt);
	second_pass(context.map_of_technologies, "technology file", read_pending_technology, err, context, options);
	second_pass(context.map_of_inventions, "inventions file", read_pending_invention, err, context, options);
	err.file_name = "inventions file";
	find_invention_categories(err, context);
	step_done(options, "invention categories");
	read_ahead(on_actions_txt);
	read_production_types(err, context, step_files.take(s, production_types_txt));
	step_done(options, "production types");
	second_pass(context.map_of_rebeltypes, "rebel_types.txt", read_pending_rebel_type, err, context, options);
	// Decisions, events, and the files read only for their reports.
	{
		// A picture already known stays as it is.
		auto scripted = scripted_folders.take();
		context.decision_pictures.found.merge(scripted.decision_pictures.found);
		context.event_pictures.found.merge(scripted.event_pictures.found);
		read_opened_files(decisions_folder, scripted.decisions.files, scripted.decisions.opened, err, context, options);
		scripted.decisions = {};
		// The events' blocks are read again until their references are reported.
		std::vector<fs::file> event_files;
		read_opened_files(events_folder, scripted.events.files, scripted.events.opened, err, context, options, &event_files);
		err.file_name = "pending events";
		report_event_references(err, context);
		step_done(options, "event references");
	}
	read_folder(news_folder, err, context, options);
	read_folder(tutorial_folder, err, context, options);
	read_folder(battleplans_folder, err, context, options);
	if(!history) {
		map_thread.join(err);
		report_unreadable_folders(s, err);
		*kept_context = std::move(made_context);
		return;
	}
	// Units, diplomacy, countries and wars of the history.
	auto const history_files_read = history_folders.take();
	read_oob_files(err, context, history_files_read);
	step_done(options, "order of battle");
	read_folder(diplomacy_folder, err, context, options);
	size_arrays_after_diplomacy(s);
	read_country_history(err, context, history_files_read);
	step_done(options, "country history");
	read_folder(wars_folder, err, context, options);
	step_done(options, "war history");
	std::function<void(std::string_view)> finishing_step_done;
	if(options.step_done)
		finishing_step_done = [&](std::string_view step) { options.step_done("finishing: " + std::string(step)); };
	finish_scenario(s, err, context, map_thread, finishing_step_done);
	step_done(options, "finishing");
	report_unreadable_folders(s, err);
}

} // namespace

void build_scenario(state& s, parsers::error_handler& err, year_month_day bookmark_date, build_options const& options) {
	build_steps(s, err, bookmark_date, options, nullptr);
}

// What a run of the history readers changes, as prepared: the container's records, the unit names
// and the global flags; the context's lists that the readers fill are emptied by the readers.
struct history_readers::prepared {
	std::unique_ptr<parsers::scenario_building_context> context;
	kept_container cells;
	size_t unit_name_offsets = 0;
	size_t unit_name_bytes = 0;
	std::vector<bool> global_flags;
};

history_readers::history_readers(state& s) : s(s) { }
history_readers::~history_readers() = default;

bool history_readers::prepare(parsers::error_handler& err, year_month_day bookmark_date) {
	auto made = std::make_unique<prepared>();
	build_steps(s, err, bookmark_date, build_options{}, &made->context);
	if(err.fatal)
		return false;
	// The flag arrays get their widths before the first run keeps them, not in it: a run's widths
	// are the kept ones, and the readers before that step never read the flags.
	size_arrays_after_diplomacy(s);
	made->cells.keep(s.container);
	made->unit_name_offsets = s.unit_names.offsets.size();
	made->unit_name_bytes = s.unit_names.text.size();
	made->global_flags = s.national_definitions.global_flag_variables;
	kept = std::move(made);
	return true;
}

bool history_readers::read(parsers::error_handler& err) {
	using namespace parsers;
	if(!kept)
		return false;
	if(!kept->cells.put_back(s.container))
		return false;
	s.unit_names.offsets.resize(kept->unit_name_offsets);
	s.unit_names.text.resize(kept->unit_name_bytes);
	s.national_definitions.global_flag_variables = kept->global_flags;
	auto& context = *kept->context;
	// The build's history steps in its order; those between them read no history and were run.
	auto province_history = province_history_files(s);
	province_history.start();
	read_province_history(err, context, province_history);
	culture::set_default_issue_and_reform_options(s);
	auto pop_history = pop_history_files(context, own_pop_folder_name(s));
	pop_history.start();
	read_pop_history(err, context, pop_history);
	auto const history_files_read = list_and_open_history_files(s);
	read_oob_files(err, context, history_files_read);
	build_options const none;
	read_folder(diplomacy_folder, err, context, none);
	size_arrays_after_diplomacy(s);
	read_country_history(err, context, history_files_read);
	read_folder(wars_folder, err, context, none);
	return true;
}

} // namespace sys
