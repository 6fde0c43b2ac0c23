// The history files of a scenario: provinces, pops, orders of battle, diplomacy, countries and wars.
//
// Each file is read with its own context record; everything it describes is written straight into
// the container while the file is read. Dated blocks apply in file order when their date is not
// after the scenario's current date.
//
// Pop history folders: the builder reads the scenario date's folder first. Before it reads the
// fallback folder (1836.1.1) it calls skip_pop_history_of_provinces_with_pops(context); from then
// on, pop history text blocks and CSV rows of provinces that already hold pops are skipped unread
// (no pops and no reports for them). clear_pop_history_skips(context) turns the skipping off. When
// the scenario date's folder is 1836.1.1 itself, reading it once gives the same pops and reports.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/container_types.hpp"
#include "core/data_container_ids.hpp"
#include "core/dates.hpp"
#include "parsing/text/error_handler.hpp"
#include "parsing/text/lexer.hpp"
#include "parsing/context/building_context.hpp"

namespace parsers {

// ---- provinces ----

struct province_file_context {
	scenario_building_context& outer_context;
	dcon::province_id id;
};

struct state_building {
	int32_t level = 1;
	dcon::factory_type_id building;
};

// A province history text file (or the inside of one of its dated blocks).
void parse_province_history_file(token_generator& gen, error_handler& err, province_file_context& context);
// A province history CSV file: 8 columns, no header; reports name line 0.
void parse_province_history_csv(sys::state& state, char const* begin, char const* end, error_handler& err,
	scenario_building_context& context);

// The province a province history text file describes, from the number its name begins with; null
// (skip the file, nothing reported) for a name without leading digits or a number naming no province.
dcon::province_id province_history_file_province(scenario_building_context const& context, std::string_view file_name);

// The nation holding an identity, made (with the identity) when none holds it. Null when the
// container holds no more nations.
dcon::nation_id get_or_create_nation(sys::state& state, dcon::national_identity_id identity);

// ---- pops ----

// A pop history text file: one group per province number.
void parse_pop_history_file(token_generator& gen, error_handler& err, scenario_building_context& context);
// Pop history files in list order, each a text file or a CSV table: the same pops and reports as
// parse_pop_history_file or parse_pop_history_csv on each in turn; the files are read side by side
// first.
struct pop_history_text {
	std::string_view text;
	std::string name; // what its reports name
	bool table = false;
};
void parse_pop_history_files(std::vector<pop_history_text> const& files, error_handler& err, scenario_building_context& context);
// The two halves of parse_pop_history_files, a file at a time. The reading ahead reads only the
// context's names, its province numbers and the skipped provinces, none of which the building
// changes after the pop types and the rebel types are read, so it may run beside the steps after
// those and beside the making of other files; the making then makes the pops of the files, in list
// order, on the build's own thread.
struct pop_history_read_ahead; // a file's checked pops, and whether its reading made no report
struct pop_history_read_ahead_deleter {
	void operator()(pop_history_read_ahead* reading) const noexcept;
};
using pop_history_reading = std::unique_ptr<pop_history_read_ahead, pop_history_read_ahead_deleter>;
[[nodiscard]] pop_history_reading read_pop_history_ahead(pop_history_text const& file, scenario_building_context& context);
// Makes the pops of the files given to it, in the order given, with one index of the pops made
// while it lives (on one thread; one at a time).
struct pop_history_index;
class pop_history_maker {
public:
	explicit pop_history_maker(scenario_building_context& context);
	~pop_history_maker();
	pop_history_maker(pop_history_maker const&) = delete;
	pop_history_maker& operator=(pop_history_maker const&) = delete;
	// The file's pops: those of its reading ahead when that made no report, else (and without a
	// reading) the file read here, with its reports.
	void make(pop_history_text const& file, pop_history_read_ahead const* reading, error_handler& err);

private:
	scenario_building_context& context;
	std::unique_ptr<pop_history_index> index;
};
// A pop history CSV file: 6 columns, no header; reports name line 0.
void parse_pop_history_csv(sys::state& state, char const* begin, char const* end, error_handler& err,
	scenario_building_context& context);

// Marks every province that holds pops now: later pop history reads leave those provinces alone.
void skip_pop_history_of_provinces_with_pops(scenario_building_context& context);
void clear_pop_history_skips(scenario_building_context& context);

// ---- orders of battle ----

struct oob_file_context {
	scenario_building_context& outer_context;
	dcon::nation_id nation;
};

struct oob_relationship_context {
	scenario_building_context& outer_context;
	dcon::nation_id nation;
	dcon::nation_id target;
};

// The nation of an order-of-battle file, from the tag its name begins with; null to skip the file
// (a name under three characters silently, an unknown tag or a tag without nation with a warning).
dcon::nation_id oob_file_nation(scenario_building_context& context, std::string_view file_name, error_handler& err);
// An order-of-battle file of one nation.
void parse_oob_file(token_generator& gen, error_handler& err, oob_file_context& context);
// A block keyed by another nation's tag in an order-of-battle file, after its "{".
void parse_oob_relationship(token_generator& gen, error_handler& err, oob_relationship_context& context);

// ---- diplomacy ----

// A file of history/diplomacy: alliance, vassal, union and substate blocks.
void parse_diplomacy_history_file(token_generator& gen, error_handler& err, scenario_building_context& context);

// ---- countries ----

struct country_history_context {
	scenario_building_context& outer_context;
	dcon::national_identity_id holder;
	dcon::nation_id nation;
	std::vector<pending_decision>& pending_decisions;
	bool in_dated_block = false;
};

struct govt_flag {
	uint8_t flag_type = 0;
	dcon::government_type_id government_type;
};

// A country history file (or the inside of one of its dated blocks).
void parse_country_history_file(token_generator& gen, error_handler& err, country_history_context& context);
// The nation of a country history file's identity: its holder, or a new nation (diplomatic points
// 1) when none holds it. Null when the container holds no more nations.
dcon::nation_id country_history_nation(sys::state& state, dcon::national_identity_id identity);
// The identity of a country history file from its name (after the last "/" or "\"): null to skip
// the file, silently for a name under six characters, with a warning for an unknown tag.
dcon::national_identity_id country_history_file_identity(scenario_building_context const& context, std::string_view file_name,
	error_handler& err);

// ---- wars ----

struct history_war_goal {
	dcon::nation_id actor;
	dcon::nation_id receiver;
	dcon::cb_type_id casus_belli;
	dcon::nation_id country;
	dcon::province_id state_province_id;
};

struct war_history_context {
	explicit war_history_context(scenario_building_context& outer) : outer_context(outer) { }

	scenario_building_context& outer_context;
	std::vector<history_war_goal> wargoals;
	std::vector<dcon::nation_id> attackers;
	std::vector<dcon::nation_id> defenders;
	std::string name;
	bool great_war = false;

	// Handlers of the dated blocks (parse_war_dated_block).
	void war_add_attacker(std::string_view tag, error_handler& err, int32_t line);
	void war_add_defender(std::string_view tag, error_handler& err, int32_t line);
	void war_rem_attacker(std::string_view tag, error_handler& err, int32_t line);
	void war_rem_defender(std::string_view tag, error_handler& err, int32_t line);
	static history_war_goal parse_history_war_goal(token_generator& gen, error_handler& err, war_history_context& context);
	void add_war_goal(history_war_goal&& goal);
};

// A war history file; the war is made when the file has been read. The error handler's file name
// must stay the file's until the call returns: the war's reports name it.
void parse_war_history_file(token_generator& gen, error_handler& err, war_history_context& context);

} // namespace parsers
