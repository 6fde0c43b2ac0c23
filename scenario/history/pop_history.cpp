// Pop history: text files with one block per province and one group per pop, and the 6-column CSV form.
#include <algorithm>
#include <array>
#include <string>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "platform/assertion.hpp"
#include "platform/parallel.hpp"
#include "scenario/history/history.hpp"
#include "scenario/history/history_common.hpp"

namespace parsers {

struct pending_pop;

namespace {

struct pop_history_entry {
	dcon::religion_id religion;
	dcon::culture_id culture;
	dcon::rebel_type_id rebel_type;
	int32_t size = 0;
	float militancy = 0.0f;
};

} // namespace

// A pop of a file read ahead: its names looked up and its values checked, to be made in file order.
struct pending_pop {
	dcon::province_id province;
	dcon::pop_type_id type;
	pop_history_entry entry;
	std::string_view type_name; // as the file gives it, for a report of the pop given again
	int32_t line = 0;     // what its reports name (0 in a CSV file)
	int32_t row_line = 0; // its own line
};

namespace {

struct pop_history_province_context {
	scenario_building_context& outer_context;
	dcon::province_id id;
	std::vector<pending_pop>* pending = nullptr; // when set, the checked pops are kept here, not made
};

constexpr auto invalid_culture = make_report("Invalid culture ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_religion = make_report("Invalid religion ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_rebel = make_report("Invalid rebel type ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_pop_type = make_report("Invalid pop type ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto invalid_size = make_report("Pop with invalid size ", report::name, " (", report::file, " line ", report::line, ")\n");
constexpr auto no_culture = make_report("Pop with no culture (", report::file, " line ", report::line, ")\n");
constexpr auto no_religion = make_report("Pop with no religion (", report::file, " line ", report::line, ")\n");
constexpr auto militancy_range = make_report("Pop with too much militancy ", report::name, " (", report::file, " line ",
	report::line, ")\n");
constexpr auto rebel_without_owner = make_report("Rebel specified on a province without owner (", report::file, " line ",
	report::line, ")\n");
constexpr auto province_invalid = make_report("Province id ", report::name, " is invalid (", report::file, ")\n");
constexpr auto repeated_pop = make_report("Pop ", report::name,
	" given again in the same province; its size is added to the first (", report::file, " line ", report::line, ")\n");

bool skipped(scenario_building_context const& context, dcon::province_id p) {
	auto const i = size_t(p.index());
	return i < context.pop_history_skip.size() && context.pop_history_skip[i];
}

} // namespace

void pop_entry_culture(pop_history_entry& e, std::string_view name, error_handler& err, int32_t line,
	pop_history_province_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_culture_names.find(name); found)
		e.culture = *found;
	else
		err.error(invalid_culture, name, line);
}

void pop_entry_religion(pop_history_entry& e, std::string_view name, error_handler& err, int32_t line,
	pop_history_province_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_religion_names.find(name); found)
		e.religion = *found;
	else
		err.error(invalid_religion, name, line);
}

void pop_entry_rebel_type(pop_history_entry& e, std::string_view name, error_handler& err, int32_t line,
	pop_history_province_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_rebeltypes.find(name); found)
		e.rebel_type = found->id;
	else
		err.error(invalid_rebel, name, line);
}

namespace {

// "farmers english protestant": what a report names a pop by.
std::string pop_description(sys::state const& s, std::string_view pop_type, pop_history_entry const& entry) {
	auto const& c = s.container;
	std::string text(pop_type);
	text += ' ';
	text += s.to_string_view(c.culture.name[entry.culture]);
	text += ' ';
	text += s.to_string_view(c.religion.name[entry.religion]);
	return text;
}

// The entry's pop type when the entry makes a pop; its reports otherwise. Reads nothing the reading
// of other files changes.
dcon::pop_type_id checked_pop(std::string_view pop_type, pop_history_entry& entry, error_handler& err, int32_t line,
	pop_history_province_context& context) {
	auto const* type = context.outer_context.map_of_poptypes.find(pop_type);
	if(!type) {
		err.error(invalid_pop_type, pop_type, line);
		return {};
	}
	if(entry.size <= 0) {
		err.warning(invalid_size, fixed_six(double(entry.size)), line);
		return {};
	}
	if(!entry.culture) {
		err.warning(no_culture, {}, line);
		return {};
	}
	if(!entry.religion) {
		err.warning(no_religion, {}, line);
		return {};
	}
	if(entry.militancy < 0.0f || entry.militancy > 10.0f) {
		err.warning(militancy_range, fixed_six(double(entry.militancy)), line);
		entry.militancy = std::clamp(entry.militancy, 0.0f, 10.0f);
	}
	return *type;
}

// The pops of the province that the pop history gave pops last, as a list of their kinds (culture,
// religion and type) beside them in the province's order, so that a pop given again finds the first
// of its kind in one short walk over contiguous keys instead of the columns of every pop there. The
// list is taken from the province's pops whenever the history turns to another province; it lives
// while the outermost reading of pop history runs on its thread, which alone makes pops meanwhile,
// and none is removed.
class history_pops {
public:
	[[nodiscard]] dcon::pop_id find(dcon::data_container const& c, dcon::province_id p, dcon::culture_id culture,
		dcon::religion_id religion, dcon::pop_type_id type) {
		if(p != province) {
			province = p;
			kinds.clear();
			pops.clear();
			for(auto const q : c.pop_location_of_province(p)) {
				kinds.push_back(kind_of(c.pop.culture[q], c.pop.religion[q], c.pop.poptype[q]));
				pops.push_back(q);
			}
		}
		uint64_t const k = kind_of(culture, religion, type);
		for(size_t i = 0; i < kinds.size(); ++i)
			if(kinds[i] == k)
				return pops[i];
		return dcon::pop_id{};
	}
	// A pop made in the province last looked at.
	void add(dcon::province_id p, dcon::culture_id culture, dcon::religion_id religion, dcon::pop_type_id type,
		dcon::pop_id pop) {
		ENGINE_ASSERT(p == province, "a pop is made in the province its kind was looked for in");
		kinds.push_back(kind_of(culture, religion, type));
		pops.push_back(pop);
	}

private:
	static uint64_t kind_of(dcon::culture_id culture, dcon::religion_id religion, dcon::pop_type_id type) noexcept {
		return uint64_t(culture.value) << 32 | uint64_t(religion.value) << 16 | uint64_t(type.value);
	}

	dcon::province_id province;
	std::vector<uint64_t> kinds;
	std::vector<dcon::pop_id> pops;
};
static_assert(sizeof(dcon::culture_id::value_base_t) <= 2 && sizeof(dcon::religion_id::value_base_t) <= 2 &&
	sizeof(dcon::pop_type_id::value_base_t) <= 2, "a pop's kind fits one key");

thread_local history_pops* reading_pops = nullptr;

// Gives the thread's pop history readings their index of pops, made by the outermost.
class history_pops_scope {
public:
	history_pops_scope() : outer(reading_pops == nullptr) {
		if(outer)
			reading_pops = &own;
	}
	~history_pops_scope() {
		if(outer)
			reading_pops = nullptr;
	}
	history_pops_scope(history_pops_scope const&) = delete;
	history_pops_scope& operator=(history_pops_scope const&) = delete;

private:
	bool outer;
	history_pops own;
};

// The first pop of the province of the same culture, religion and type, or none.
dcon::pop_id same_pop(dcon::data_container const& c, dcon::province_id province, dcon::culture_id culture,
	dcon::religion_id religion, dcon::pop_type_id type) {
	if(reading_pops)
		return reading_pops->find(c, province, culture, religion, type);
	for(auto const p : c.pop_location_of_province(province))
		if(c.pop.culture[p] == culture && c.pop.poptype[p] == type && c.pop.religion[p] == religion)
			return p;
	return dcon::pop_id{};
}

// A checked pop into the container: joined to the same pop given before in its province, or made.
void add_history_pop(std::string_view pop_type, dcon::pop_type_id type, pop_history_entry const& entry, error_handler& err,
	int32_t line, pop_history_province_context& context, int32_t row_line) {
	auto& c = context.outer_context.state.container;
	// The same pop given again joins the first: the sizes add up, the militancy is the mean weighted
	// by size, and the faction stays. Nothing is lost, and the report says where it happened.
	if(auto const p = same_pop(c, context.id, entry.culture, entry.religion, type); p) {
		err.warning(repeated_pop, pop_description(context.outer_context.state, pop_type, entry), row_line);
		float const before = c.pop.size[p];
		float const added = float(entry.size);
		float const total = before + added;
		c.pop.militancy[p] = (c.pop.militancy[p] * before + entry.militancy * added) / total;
		c.pop.size[p] = total;
		return;
	}
	auto const pop = c.create_pop();
	if(!pop) {
		report_table_full(err, "pop", line);
		return;
	}
	c.pop.culture[pop] = entry.culture;
	c.pop.religion[pop] = entry.religion;
	c.pop.size[pop] = float(entry.size);
	c.pop.poptype[pop] = type;
	c.pop.militancy[pop] = entry.militancy;
	if(entry.rebel_type) {
		auto const owner = c.province_ownership_get_nation(context.id);
		if(!owner) {
			err.warning(rebel_without_owner, {}, line);
		} else {
			dcon::rebel_faction_id faction;
			for(auto const f : c.rebellion_within_of_ruler(owner)) {
				if(c.rebel_faction.type[f] == entry.rebel_type) {
					faction = f;
					break;
				}
			}
			if(!faction) {
				faction = c.create_rebel_faction();
				if(faction) {
					c.rebel_faction.type[faction] = entry.rebel_type;
					(void)c.try_create_rebellion_within(faction, owner);
				} else {
					report_table_full(err, "rebel faction", line);
				}
			}
			if(faction)
				(void)c.try_create_pop_rebellion_membership(pop, faction);
		}
	}
	c.pop_set_province(pop, context.id);
	if(reading_pops)
		reading_pops->add(context.id, entry.culture, entry.religion, type, pop);
}

// `line` is what the entry's reports name (0 for every report of a CSV row); `row_line` is the
// entry's own line, named by the report of a repeated pop so that it can be found.
void make_pop_from_history(std::string_view pop_type, pop_history_entry entry, error_handler& err, int32_t line,
	pop_history_province_context& context, int32_t row_line) {
	if(auto const type = checked_pop(pop_type, entry, err, line, context); type)
		add_history_pop(pop_type, type, entry, err, line, context, row_line);
}

} // namespace

namespace {

constexpr auto pop_entry_body = make_block<pop_history_entry, pop_history_province_context>(value<&pop_entry_culture>("culture"),
	value<&pop_entry_religion>("religion"), value<&pop_entry_rebel_type>("rebel_type"), field<&pop_history_entry::size>("size"),
	field<&pop_history_entry::militancy>("militancy"));

} // namespace

pop_history_entry parse_pop_history_entry_body(token_generator& gen, error_handler& err, pop_history_province_context& ctx) {
	return parse_block(pop_entry_body, gen, err, ctx);
}

namespace {

void read_pop_group(pop_history_province_context& ctx, std::string_view pop_type, token_generator& gen, error_handler& err,
	int32_t line) {
	auto entry = parse_pop_history_entry_body(gen, err, ctx);
	if(!ctx.pending) {
		make_pop_from_history(pop_type, entry, err, line, ctx, line);
		return;
	}
	if(auto const type = checked_pop(pop_type, entry, err, line, ctx); type)
		ctx.pending->push_back(pending_pop{ctx.id, type, entry, pop_type, line, line});
}

constexpr auto province_block = make_block<no_result, pop_history_province_context>(any_group<&read_pop_group>());

} // namespace

void parse_pop_history_entry(token_generator& gen, error_handler& err, pop_history_province_context& ctx) {
	parse_block(province_block, gen, err, ctx);
}

namespace {

// One province's group of a pop history file: its pops made, or kept in `pending` when given.
void read_province_pops(scenario_building_context& context, std::vector<pending_pop>* pending, std::string_view key,
	token_generator& gen, error_handler& err) {
	auto const province = province_of_number(context, parse_int(key, 0, err));
	if(!province) {
		// Outside the table, not a number, or a number no province has: never read into province 0.
		err.error(province_invalid, key, 0);
		gen.discard_group();
		return;
	}
	if(skipped(context, province)) {
		gen.discard_group();
		return;
	}
	pop_history_province_context ctx{context, province, pending};
	parse_pop_history_entry(gen, err, ctx);
}

// A file read ahead: what it needs of the build, and the pops it gives in file order.
struct pop_file_reading {
	scenario_building_context& context;
	std::vector<pending_pop>& pending;
};

void pending_pop_province_block(pop_file_reading& reading, std::string_view key, token_generator& gen, error_handler& err,
	int32_t) {
	read_province_pops(reading.context, &reading.pending, key, gen, err);
}

} // namespace

void pop_history_province_block(scenario_building_context& context, std::string_view key, token_generator& gen,
	error_handler& err, int32_t) {
	read_province_pops(context, nullptr, key, gen, err);
}

namespace {

constexpr auto pop_file_block = make_block<no_result, scenario_building_context>(any_group<&pop_history_province_block>());
constexpr auto pending_pop_file_block = make_block<no_result, pop_file_reading>(any_group<&pending_pop_province_block>());

constexpr std::array unspecified = {make_report("Unspecified province id (", report::file, ")\n"),
	make_report("Unspecified size (", report::file, ")\n"), make_report("Unspecified culture (", report::file, ")\n"),
	make_report("Unspecified religion (", report::file, ")\n"), make_report("Unspecified type (", report::file, ")\n")};

} // namespace

void parse_pop_history_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	history_pops_scope const index;
	parse_file(pop_file_block, gen, err, context);
}

namespace {

// One CSV row, starting from an empty entry; `row_line` is its line in the file.
void pop_csv_row(std::array<std::string_view, 6> const& fields, error_handler& err, scenario_building_context& context,
	int32_t row_line, std::vector<pending_pop>* pending) {
	for(size_t i = 0; i < unspecified.size(); ++i) {
		if(fields[i].empty()) {
			err.error(unspecified[i], {}, 0);
			return;
		}
	}
	auto const province = province_of_number(context, parse_int(fields[0], 0, err));
	if(!province) {
		err.error(province_invalid, fields[0], 0);
		return;
	}
	if(skipped(context, province))
		return;
	pop_history_province_context ctx{context, province};
	pop_history_entry entry;
	pop_entry_culture(entry, fields[2], err, 0, ctx);
	pop_entry_religion(entry, fields[3], err, 0, ctx);
	if(!fields[5].empty())
		pop_entry_rebel_type(entry, fields[5], err, 0, ctx);
	entry.size = parse_int(fields[1], 0, err);
	if(!pending) {
		make_pop_from_history(fields[4], entry, err, 0, ctx, row_line);
		return;
	}
	if(auto const type = checked_pop(fields[4], entry, err, 0, ctx); type)
		pending->push_back(pending_pop{province, type, entry, fields[4], 0, row_line});
}

void read_pop_csv(char const* begin, char const* end, error_handler& err, scenario_building_context& context,
	std::vector<pending_pop>* pending) {
	// Rows come in file order, so the line breaks before each are counted once.
	char const* counted = begin;
	int32_t line = 1;
	for_each_csv_row<6>(begin, end, [&](auto const& fields) {
		char const* const row = fields[0].data();
		line += int32_t(std::count(counted, row, '\n'));
		counted = row;
		pop_csv_row(fields, err, context, line, pending);
	});
}

} // namespace

void parse_pop_history_csv(sys::state&, char const* begin, char const* end, error_handler& err,
	scenario_building_context& context) {
	history_pops_scope const index;
	read_pop_csv(begin, end, err, context, nullptr);
}

// A file read ahead: its pops, and whether its reading made no report.
struct pop_history_read_ahead {
	std::vector<pending_pop> pops;
	bool clean = false;
};

void pop_history_read_ahead_deleter::operator()(pop_history_read_ahead* reading) const noexcept {
	delete reading;
}

pop_history_reading read_pop_history_ahead(pop_history_text const& file, scenario_building_context& context) {
	// Reading a file reads only what no other file's pops change (the names, the provinces and the
	// skipped ones), so each is read on its own; a file whose reading made no report gives the same
	// pops in the same order when they are made afterwards, and every other file is read in its turn.
	pop_history_reading reading(new pop_history_read_ahead);
	error_handler quiet;
	if(file.table) {
		read_pop_csv(file.text.data(), file.text.data() + file.text.size(), quiet, context, &reading->pops);
	} else {
		token_generator gen(file.text);
		pop_file_reading file_reading{context, reading->pops};
		parse_file(pending_pop_file_block, gen, quiet, file_reading);
	}
	reading->clean = quiet.errors().empty() && quiet.warnings().empty() && !quiet.fatal;
	return reading;
}

struct pop_history_index {
	history_pops_scope scope;
};

pop_history_maker::pop_history_maker(scenario_building_context& context)
	: context(context), index(std::make_unique<pop_history_index>()) { }
pop_history_maker::~pop_history_maker() = default;

void pop_history_maker::make(pop_history_text const& file, pop_history_read_ahead const* reading, error_handler& err) {
	err.file_name = file.name;
	if(!reading || !reading->clean) {
		if(file.table) {
			read_pop_csv(file.text.data(), file.text.data() + file.text.size(), err, context, nullptr);
		} else {
			token_generator gen(file.text);
			parse_pop_history_file(gen, err, context);
		}
		return;
	}
	for(auto const& pop : reading->pops) {
		pop_history_province_context ctx{context, pop.province};
		add_history_pop(pop.type_name, pop.type, pop.entry, err, pop.line, ctx, pop.row_line);
	}
}

void parse_pop_history_files(std::vector<pop_history_text> const& files, error_handler& err, scenario_building_context& context) {
	std::vector<pop_history_reading> ahead(files.size());
	parallel::for_each_range(0, files.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			ahead[i] = read_pop_history_ahead(files[i], context);
	});
	pop_history_maker maker(context);
	for(size_t i = 0; i < files.size(); ++i)
		maker.make(files[i], ahead[i].get(), err);
}

void skip_pop_history_of_provinces_with_pops(scenario_building_context& context) {
	auto const& c = context.state.container;
	context.pop_history_skip.assign(c.province_size(), false);
	for(auto const p : c.province_range())
		context.pop_history_skip[size_t(p.index())] = !c.pop_location_of_province(p).empty();
}

void clear_pop_history_skips(scenario_building_context& context) {
	context.pop_history_skip.clear();
}

} // namespace parsers
