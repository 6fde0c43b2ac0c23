// Country tags and country files: identities, colours, graphical cultures, templates, parties and
// unit name lists.
#include "scenario/nations/countries.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/state.hpp"
#include "parsing/definitions/colours.hpp"
#include "parsing/interface/gfx_files.hpp"
#include "parsing/text/block_parser.hpp"
#include "platform/code_pages.hpp"
#include "platform/file_system.hpp"
#include "platform/parallel.hpp"
#include "scenario/registries.hpp"

namespace parsers {

namespace {

// One "party" block after its "{".
void parse_party(token_generator& gen, error_handler& err, party_context& context);

void set_graphical_culture(country_file_context& context, std::string_view value, error_handler& err, int32_t line);
// Reads common/templates/<value> into the same identity. A template that is already being read
// (directly or through others) is refused with an error.
void include_country_template(country_file_context& context, std::string_view value, error_handler& err, int32_t line);
void set_government_color(country_file_context& context, uint32_t colour, std::string_view government, error_handler& err,
	int32_t line);
// The names of one unit type in a "unit_names" block; gen stands after the group's "{".
void make_unit_names_list(std::string_view unit_type, token_generator& gen, error_handler& err, int32_t line,
	country_file_context& context);

// ---- tags ----

constexpr auto conditional_tag = make_report(report::file, " line ", report::line,
	": A tag which conflicts with a conditional 'NOT' or 'AND'\n");
// These four tags are refused outright, while the tags of the next report only draw a warning.
constexpr auto built_in_tag = make_report(report::file, " line ", report::line,
	": A tag which conflicts with a built-in 'war', 'any', 'log' or 'tag'\n");
constexpr auto doubtful_tag = make_report(report::file, " line ", report::line,
	": A tag which may conflict with a built-in 'who' or 'oob'\n");
constexpr auto identities_full = make_report(report::file, " line ", report::line,
	": more than 2000 national identities; the tag ", report::name, " was not added\n");

// Each entry takes the form tag = path. No key has a special meaning here, so
// make_national_identity alone decides which tags are accepted.
constexpr auto countries_block = make_block<no_result, scenario_building_context>(any_value<&make_national_identity>());

// ---- colours ----

void set_main_colour(country_file_context& context, uint32_t colour) {
	auto& ni = context.outer.state.container.national_identity;
	// The base colour is also written into the colour column of each government type, so a lookup
	// by government finds a value even when the file gives none for it. Position in the file
	// matters: a "color" group that follows a government's own colour group overwrites that colour
	// again.
	ni.color[context.id] = colour;
	auto const governments = context.outer.state.container.government_type_size();
	// Ids start at 1, so the loop runs from 1 up to and including the number of governments. The
	// second bound keeps it inside the columns that government_color has.
	for(uint32_t g = 1; g <= governments && g <= ni.government_color.key_count(); ++g)
		ni.government_color.get(context.id, dcon::government_type_id(uint8_t(g))) = colour;
}

// Reached by a group whose key the country file block does not name, the key then being taken as a
// government type.
void read_government_colour(country_file_context& context, std::string_view key, token_generator& gen, error_handler& err,
	int32_t line) {
	// The colour is read before the name is looked up. An unknown government therefore still has
	// its group consumed, and reading goes on behind it.
	set_government_color(context, parse_color(gen, err), key, err, line);
}

// ---- parties ----

void set_party_name(party_context& context, std::string_view value) {
	context.outer_context.state.container.political_party.name[context.id] = context.outer_context.state.add_key_win1252(value);
}
void set_party_start(party_context& context, sys::year_month_day value) {
	// Party dates are converted against the state's start date, so that date must already be set
	// when the country files are read.
	context.outer_context.state.container.political_party.start_date[context.id] = sys::date(value, context.outer_context.state.start_date);
}
void set_party_end(party_context& context, sys::year_month_day value) {
	context.outer_context.state.container.political_party.end_date[context.id] = sys::date(value, context.outer_context.state.start_date);
}
// A party's "trigger" block is passed over: the party keeps no condition.
constexpr auto party_block = make_block<no_result, party_context>(value<&set_party_name>("name"),
	value<&set_party_start>("start_date"), value<&set_party_end>("end_date"), value<&read_party_ideology>("ideology"),
	any_value<&read_party_issue>(), ignore_group("trigger"));

constexpr auto parties_full = make_report("more than 15000 political parties; a party of ", report::file, " line ", report::line,
	" was not added\n");
constexpr auto too_many_parties = make_report("more than 255 parties for one nation; a party of ", report::file, " line ",
	report::line, " was not added\n");

// The identity keeps only its first party and a count, so its parties have to lie in consecutive
// rows. That holds because the country files are read one after another, and a template's parties
// go to the identity that includes it.
void read_party_block(country_file_context& context, token_generator& gen, error_handler& err, int32_t line) {
	auto& c = context.outer.state.container;
	auto& ni = c.national_identity;
	// The count is a uint8_t, so a 256th party would wrap it to 0. The test comes before the row
	// is created, which keeps a refused party from leaving a row that belongs to nobody.
	if(ni.political_party_count[context.id] == 255) {
		err.error(too_many_parties, {}, line);
		// The party's contents must be skipped here, otherwise its keys would be read as keys of
		// the country file.
		gen.discard_group();
		return;
	}
	auto const id = c.create_political_party();
	if(!id) {
		err.error(parties_full, {}, line);
		gen.discard_group();
		return;
	}
	// The first party fixes the start of the range and sets the count to 1. Later ones only raise
	// the count, so a nation with first = 40 and count = 3 owns the parties 40, 41 and 42.
	if(!ni.political_party_first[context.id]) {
		ni.political_party_first[context.id] = id;
		ni.political_party_count[context.id] = 1;
	} else {
		ni.political_party_count[context.id] = uint8_t(ni.political_party_count[context.id] + 1);
	}
	party_context pc{context.outer, id};
	parse_party(gen, err, pc);
}

// ---- unit names ----

struct unit_names_context {
	scenario_building_context& outer;
	dcon::national_identity_id identity;
	dcon::unit_type_id type;
	// Views, not copies: the text they point to has to stay in memory until append_unit_names has
	// stored them, which happens straight after the list is read.
	std::vector<std::string_view> names;
};

void add_unit_name_text(unit_names_context& context, std::string_view value) {
	// Names of one or two bytes are dropped, empty ones as well: "II" is left out, "HMS" is kept.
	if(value.size() > 2)
		context.names.push_back(value);
}

constexpr auto unit_names_list_block = make_block<no_result, unit_names_context>(free_value<&add_unit_name_text>());

std::string unit_name_at(sys::state const& state, dcon::unit_name_id id) {
	auto const& t = state.unit_names;
	// Ids start at 1 and offsets at 0, hence the minus one. The stored text is zero-terminated, so
	// the start offset is enough to find the whole name. The result is a copy because adding names
	// can move the text buffer.
	return std::string(t.text.data() + t.offsets[id.value - 1]);
}

constexpr auto too_many_names = make_report("more than 255 names for unit type ", report::name, " (", report::file, " line ",
	report::line, "); the rest were not added\n");

// The names of one (identity, unit type) stay one consecutive range: a later list that would not
// continue it moves the earlier names to the end first.
void append_unit_names(unit_names_context& context, std::string_view type_name, error_handler& err, int32_t line) {
	// The two references below point into the identity's own columns, so assigning to them updates
	// the stored range directly.
	auto& state = context.outer.state;
	auto& ni = state.container.national_identity;
	auto& first = ni.unit_names_first.get(context.identity, context.type);
	auto& count = ni.unit_names_count.get(context.identity, context.type);
	if(context.names.empty())
		return;
	// The count is 8 bits wide, so a range holds at most 255 names. With 250 stored and 10 new
	// ones, room is 5: five are added and one error is reported for the rest.
	size_t room = 255 - count;
	if(context.names.size() > room)
		err.error(too_many_names, type_name, line);
	// Returning when nothing fits also keeps a full range from being moved to the end for no gain.
	size_t const adding = std::min(room, context.names.size());
	if(adding == 0)
		return;
	// The id the next added name will get. With first = 10 and count = 3 the range ends at 12: if
	// next is 13, the new names simply continue it. If other lists have been added since and next
	// is 21, the three names are stored again as 21 to 23 and the new ones follow from 24.
	auto const next = uint32_t(state.unit_names.offsets.size() + 1);
	if(count != 0 && first.value + count != next) {
		// The earlier names are all copied out before one is added back, since adding appends to
		// the same table they are read from. The old entries stay in that table, but the identity
		// no longer refers to them.
		std::vector<std::string> earlier;
		for(uint32_t i = 0; i < count; ++i)
			earlier.push_back(unit_name_at(state, dcon::unit_name_id(first.value + i)));
		// Cleared so that the first name stored again becomes the new start of the range. The
		// count stays as it is, because the same number of names is put back.
		first = dcon::unit_name_id();
		for(auto const& n : earlier) {
			// Stored names are already converted, so they go back as UTF-8, whereas the new names
			// from the file pass through add_unit_name below.
			auto const id = state.add_unit_name_utf8(n);
			if(!first)
				first = id;
		}
	}
	for(size_t i = 0; i < adding; ++i) {
		auto const id = add_unit_name(state, context.names[i]);
		if(!first)
			first = id;
	}
	count = uint8_t(count + adding);
}

constexpr auto unit_names_block = make_block<no_result, country_file_context>(any_group<&make_unit_names_list>());

void read_unit_names_block(country_file_context& context, token_generator& gen, error_handler& err, int32_t) {
	(void)parse_block(unit_names_block, gen, err, context);
}

// ---- the country file ----

constexpr auto country_file_block = make_block<no_result, country_file_context>(
	group<&parse_color<country_file_context>, &set_main_colour>("color"), group_reader<&read_party_block>("party"),
	group_reader<&read_unit_names_block>("unit_names"), value<&set_graphical_culture>("graphical_culture"),
	value<&include_country_template>("template"), any_group<&read_government_colour>());

// The position in this list is the value stored for the identity, so the order is part of the
// data: "usgc" is stored as 4. The entry at 0, "generic", doubles as the fallback for an unknown
// name.
constexpr std::array<std::string_view, 22> graphical_cultures = {"generic", "russiangc", "britishgc", "frenchgc", "usgc",
	"austriahungarygc", "prussiangc", "italiangc", "ottomangc", "japanesegc", "chinesegc", "confederategc", "swedishgc",
	"spanishgc", "europeangc", "middleeasterngc", "southamericangc", "zulugc", "indiangc", "asiangc", "africangc", "moroccogc"};

constexpr auto unknown_graphical_culture = make_report("Unknown graphical culture ", report::name, " (", report::file, ", line ",
	report::line, ")\n");
constexpr auto invalid_government = make_report("Invalid government type ", report::name, " (", report::file, " line ",
	report::line, ")\n");
constexpr auto no_unit_type = make_report("No unit type named ", report::name, " (", report::file, ")\n");
constexpr auto template_cycle = make_report("template ", report::name, " is already being read and includes itself (",
	report::file, " line ", report::line, "); it was not read again\n");
constexpr auto path_outside = make_report("the path ", report::name, " leaves the content folders and was not read (",
	report::file, " line ", report::line, ")\n");
constexpr auto country_path_outside = make_report("the country file path ", report::name,
	" leaves the content folders and was not read\n");

fs::folder common_folder(sys::state const& state) {
	return fs::subfolder(fs::root_folder(state.file_roots), "common");
}

} // namespace

void make_national_identity(std::string_view tag, std::string_view value, error_handler& err, int32_t line,
	scenario_building_context& context) {
	// The identifying integer is built from exactly three characters, so a tag of another length
	// cannot be represented. This and the next two checks come before the row is created, so a
	// refused tag leaves nothing behind.
	if(tag.size() != 3) {
		err.bad_tag(line);
		return;
	}
	if(equals_lower_ci(tag, "not") || equals_lower_ci(tag, "and")) {
		err.error(conditional_tag, tag, line);
		return;
	}
	if(is_fixed_token_ci(tag, "war") || is_fixed_token_ci(tag, "tag") || is_fixed_token_ci(tag, "any") ||
		is_fixed_token_ci(tag, "log")) {
		err.error(built_in_tag, tag, line);
		return;
	}
	// These three are accepted: the identity is still created after the warning.
	if(is_fixed_token_ci(tag, "who") || is_fixed_token_ci(tag, "oob") || is_fixed_token_ci(tag, "yes"))
		err.warning(doubtful_tag, tag, line);

	auto& state = context.state;
	auto const id = state.container.create_national_identity();
	if(!id) {
		err.error(identities_full, tag, line);
		return;
	}
	// The rebels are an ordinary identity with the tag REB in either case. Its id is kept apart so
	// that it can be found without a lookup.
	if(is_fixed_token_ci(tag, "reb"))
		state.national_definitions.rebel_id = id;
	auto& ni = state.container.national_identity;
	ni.name[id] = state.add_key_win1252(tag);
	ni.adjective[id] = state.add_key_win1252(std::string(tag) + "_ADJ");
	auto const code = nations::tag_to_identifying_int(tag[0], tag[1], tag[2]);
	ni.identifying_int[id] = code;
	// The path list grows along with the identities, and index() counts from 0: the identity with
	// id 3 has its path at position 2. read_country_files relies on this when it turns position i
	// back into id i + 1.
	context.country_file_names.resize(state.container.national_identity_size());
	context.country_file_names[id.index()] = std::string(value);
	// A repeated tag creates a further identity, and from then on the map leads to the later one.
	context.map_of_national_tags.insert_or_assign(code, id);
}

void parse_countries_file(token_generator& gen, error_handler& err, scenario_building_context& context) {
	(void)parse_file(countries_block, gen, err, context);
}

void parse_country_file(token_generator& gen, error_handler& err, country_file_context& context) {
	(void)parse_file(country_file_block, gen, err, context);
}

namespace {

void parse_party(token_generator& gen, error_handler& err, party_context& context) {
	(void)parse_block(party_block, gen, err, context);
}

} // namespace

opened_country_files open_country_files(sys::state const& s, std::vector<std::string> paths) {
	auto const common = common_folder(s);
	opened_country_files result{std::move(paths), {}};
	// The slots exist before the workers start, and each worker writes only to those of its own
	// range, so no lock is needed. Slot i belongs to path i, and it stays empty when the path
	// leaves common or the file cannot be opened.
	result.files.resize(result.paths.size());
	// The system calls of hundreds of small files are most of their time.
	parallel::for_each_range(0, result.paths.size(), [&](size_t first, size_t last) {
		for(size_t i = first; i < last; ++i)
			if(is_contained_relative_path(result.paths[i]))
				result.files[i] = fs::open_file(common, text::win1250_to_wide(result.paths[i]));
	});
	return result;
}

// The maps of governments and unit types must be filled before this runs, because the country
// files look up both by name and refuse what they do not find.
void read_country_files(error_handler& err, scenario_building_context& context, opened_country_files ahead) {
	uint32_t const count = std::min(uint32_t(context.state.container.national_identity_size()),
		uint32_t(context.country_file_names.size()));
	// The files not opened ahead for their path are opened at once, then all are read one after the
	// other in identity order.
	auto const opened_ahead = [&](uint32_t i) { return i < ahead.paths.size() && ahead.paths[i] == context.country_file_names[i]; };
	// Kept at full length so that late.files[i] belongs to identity i. Entries for files already
	// at hand stay empty, and their results are not taken over.
	std::vector<std::string> missing(count);
	bool any_missing = false;
	for(uint32_t i = 0; i < count; ++i) {
		if(!opened_ahead(i)) {
			missing[i] = context.country_file_names[i];
			any_missing = true;
		}
	}
	auto& opened = ahead.files;
	// Only ever grows the list. When nothing was opened ahead it becomes count empty slots, which
	// the late files then fill. The paths in ahead are left alone, so opened_ahead gives the same
	// answer in both loops.
	opened.resize(std::max<size_t>(opened.size(), count));
	if(any_missing) {
		auto late = open_country_files(context.state, std::move(missing));
		for(uint32_t i = 0; i < count; ++i)
			if(!opened_ahead(i))
				opened[i] = std::move(late.files[i]);
	}
	for(uint32_t i = 0; i < count; ++i) {
		auto const& path = context.country_file_names[i];
		// Opening leaves the slot of such a path empty without a word, so the error is raised
		// here, where an outside path can still be told from a missing file.
		if(!is_contained_relative_path(path)) {
			err.error(country_path_outside, path, 0);
			continue;
		}
		auto& file = opened[i];
		if(!file)
			continue;
		// The reports take their file name from the handler, so it has to be set before the first
		// token is read.
		err.file_name = path;
		auto const text = file->contents();
		token_generator gen(text.data, text.data + text.file_size);
		// Position i holds the path of id i + 1, as set up by make_national_identity.
		country_file_context fc{context, dcon::national_identity_id(uint16_t(i + 1))};
		parse_country_file(gen, err, fc);
	}
}

namespace {

void set_graphical_culture(country_file_context& context, std::string_view value, error_handler& err, int32_t line) {
	// An unknown name ends up as 0, which is "generic". It is stored after the warning too, so it
	// replaces a culture set earlier in the file or by a template.
	uint8_t found = 0;
	bool known = false;
	for(size_t i = 0; i < graphical_cultures.size(); ++i) {
		if(equals_lower_ci(value, graphical_cultures[i])) {
			found = uint8_t(i);
			known = true;
			break;
		}
	}
	if(!known)
		err.warning(unknown_graphical_culture, value, line);
	context.outer.state.container.national_identity.graphical_culture[context.id] = found;
}

void include_country_template(country_file_context& context, std::string_view value, error_handler& err, int32_t line) {
	if(!is_contained_relative_path(value)) {
		err.error(path_outside, value, line);
		return;
	}
	// Names of the templates being read at this moment, outermost first. If a.txt includes b.txt
	// and b.txt includes a.txt again, the list holds both names and the second a.txt is refused.
	// Including a template twice in a row is allowed, since its name is removed once it has been
	// read.
	auto& open = context.outer.open_country_templates;
	if(std::find(open.begin(), open.end(), value) != open.end()) {
		err.error(template_cycle, value, line);
		return;
	}
	auto const folder = fs::subfolder(common_folder(context.outer.state), "templates");
	auto file = fs::open_file(folder, text::narrow_to_wide(value));
	// A template that does not exist is passed over without a message, as a missing country file
	// is.
	if(!file)
		return;
	// Errors inside the template should name the template, and errors after it the including file
	// again, so the name is put aside here and restored at the end.
	std::string previous = std::move(err.file_name);
	err.file_name = std::string(value);
	open.emplace_back(value);
	auto const text = file->contents();
	token_generator gen(text.data, text.data + text.file_size);
	// The same context is passed on, so the template writes to the including identity. For single
	// values the later one wins: a key after the "template" line overrides the template, and a key
	// before it is overridden.
	parse_country_file(gen, err, context);
	open.pop_back();
	err.file_name = std::move(previous);
}

void set_government_color(country_file_context& context, uint32_t colour, std::string_view government, error_handler& err,
	int32_t line) {
	auto const* g = context.outer.map_of_governments.find(government);
	if(!g) {
		err.error(invalid_government, government, line);
		return;
	}
	auto& ni = context.outer.state.container.national_identity;
	// A government whose id lies beyond the columns of government_color is skipped without a
	// message.
	if(g->value <= ni.government_color.key_count())
		ni.government_color.get(context.id, *g) = colour;
}

void make_unit_names_list(std::string_view unit_type, token_generator& gen, error_handler& err, int32_t,
	country_file_context& context) {
	auto const* type = context.outer.map_of_unit_types.find(unit_type);
	auto const& ni = context.outer.state.container.national_identity;
	if(!type || type->value > ni.unit_names_first.key_count()) {
		err.error(no_unit_type, unit_type, 0);
		// The group has to be skipped so that the next unit type's list is read from its own
		// start.
		gen.discard_group();
		return;
	}
	// Taken before the list is read, so a report of too many names points to the beginning of the
	// list and not to its end.
	int32_t const line = gen.current_line;
	unit_names_context names{context.outer, context.id, *type, {}};
	(void)parse_block(unit_names_list_block, gen, err, names);
	append_unit_names(names, unit_type, err, line);
}

} // namespace

// Needs the complete sets of identities and governments: a pair that does not exist yet gets no
// keys.
void make_government_names(scenario_building_context& context) {
	auto& state = context.state;
	auto& ni = state.container.national_identity;
	// One buffer for every key: TAG_government, then the same with _ADJ and with _ruler.
	std::string key;
	for(auto id : state.container.national_identity_range()) {
		auto const tag = nations::identifying_int_to_tag(ni.identifying_int[id]);
		for(auto const& [name, government] : context.map_of_governments) {
			if(government.value > ni.government_name.key_count())
				continue;
			key.assign(tag).append("_").append(name);
			// For ENG and democracy the buffer first holds "ENG_democracy", 13 characters long. It
			// becomes "ENG_democracy_ADJ", is cut back to 13, and ends as "ENG_democracy_ruler".
			// Without the cut the last key would contain both endings.
			size_t const base = key.size();
			ni.government_name.get(id, government) = state.add_key_win1252(key);
			ni.government_adjective.get(id, government) = state.add_key_win1252(key.append("_ADJ"));
			key.resize(base);
			ni.government_ruler_name.get(id, government) = state.add_key_win1252(key.append("_ruler"));
		}
	}
}

} // namespace parsers
