// Country history: government, party, capital, cultures, techs, issues, decisions and dated blocks.
#include <string>

#include "core/state.hpp"
#include "parsing/text/block_parser.hpp"
#include "parsing/text/values.hpp"
#include "scenario/history/history.hpp"
#include "scenario/history/history_common.hpp"

namespace parsers {

namespace {

// Turns one country's history file into starting values on its nation, and some of them on its tag
// as well. A single table of keys, country_history_block, sends each key of the file to a handler,
// and the handlers share the country_history_context, which carries the tag (holder), the nation
// and whether a dated block is being read. Names are resolved through the maps of the outer
// building context, and a name that is not found is reported while reading goes on. Handlers take
// effect as their line is met, so the order of lines in a file can matter. Dated blocks run the
// same table again, over what was set before them.
constexpr auto province_too_large = make_report("Province id ", report::name, " is too large (", report::file, " line ",
	report::line, ")\n");
// The history readers keep their reports letter for letter, double space before "(" included: these
// are the texts that existing logs of these reports show.
constexpr auto invalid_culture = make_report("invalid culture ", report::name, " encountered  (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_religion = make_report("invalid religion ", report::name, " encountered  (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_government = make_report("invalid government type ", report::name, " encountered  (", report::file,
	" line ", report::line, ")\n");
constexpr auto invalid_modifier = make_report("invalid modifier ", report::name, " encountered  (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_issue_option = make_report("invalid issue option name ", report::name, " encountered  (", report::file,
	" line ", report::line, ")\n");
constexpr auto invalid_reform_option = make_report("invalid reform option name ", report::name, " encountered  (", report::file,
	" line ", report::line, ")\n");
constexpr auto invalid_key = make_report("invalid key ", report::name, " encountered  (", report::file, " line ", report::line, ")\n");
// The warning says that the tag's own list of parties lacks the name; party_error below is for a
// name that no party in the world has.
constexpr auto party_warning = make_report("invalid political party ", report::name, " encountered  (", report::file, " line ",
	report::line, ")\n");
constexpr auto party_error = make_report("globally invalid political party ", report::name, " encountered  (", report::file,
	" line ", report::line, ")\n");
constexpr auto decision_error = make_report("no decision named ", report::name, " found  (", report::file, " line ", report::line,
	")\n");
constexpr auto invalid_ideology = make_report("invalid ideology ", report::name, " encountered  (", report::file, " line ",
	report::line, ")\n");
constexpr auto invalid_tag = make_report("invalid tag ", report::name, " encountered  (", report::file, " line ", report::line, ")\n");
constexpr auto investment_without_nation = make_report("foreign investment in ", report::name,
	", a tag that no nation holds, ignored (", report::file, " line ", report::line, ")\n");

dcon::data_container& container(country_history_context& ctx) {
	return ctx.outer_context.state.container;
}

// Every pop in the provinces the nation owns now.
template<typename F>
void for_each_nation_pop(country_history_context& ctx, F&& f) {
	// The callback gets each pop with the province it lives in. Ownership is read at the moment of
	// the call, so provinces must have their owners and pops before a country file's literacy or
	// consciousness lines are read.
	auto& c = container(ctx);
	for(auto const p : c.province_ownership_of_nation(ctx.nation)) {
		for(auto const pop : c.pop_location_of_province(p))
			f(pop, p);
	}
}

} // namespace

void country_history_capital(country_history_context& ctx, int32_t n, error_handler& err, int32_t line) {
	// The number comes straight from the file, so its range is checked before it is turned into a
	// province id.
	if(!province_number_in_table(ctx.outer_context, n)) {
		err.error(province_too_large, std::to_string(n), line);
		return;
	}
	auto const province = province_of_number(ctx.outer_context, n);
	auto& c = container(ctx);
	// Outside dated blocks the value describes the tag itself as well as the nation; inside one
	// only the nation changes. The primary culture and the religion follow the same rule.
	if(!ctx.in_dated_block)
		c.national_identity.capital[ctx.holder] = province;
	c.nation.capital[ctx.nation] = province;
}

namespace {

// An unknown name gives the null id after the report, so callers need only test the result and
// must not report again.
dcon::culture_id culture_or_report(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const* found = ctx.outer_context.map_of_culture_names.find(name); found)
		return *found;
	err.error(invalid_culture, name, line);
	return dcon::culture_id{};
}

} // namespace

void country_history_primary_culture(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	auto const culture = culture_or_report(ctx, name, err, line);
	// The culture is tested before either write, so an unknown name leaves the earlier culture of
	// both tag and nation in place.
	if(!culture)
		return;
	auto& c = container(ctx);
	if(!ctx.in_dated_block)
		c.national_identity.primary_culture[ctx.holder] = culture;
	c.nation.primary_culture[ctx.nation] = culture;
}

// Accepted cultures are one bit per culture: repeating a culture changes nothing, and between
// culture and remove_culture lines for the same culture the later one wins.
void country_history_culture(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const culture = culture_or_report(ctx, name, err, line); culture)
		container(ctx).nation.accepted_cultures.set(ctx.nation, culture, true);
}

// Clears the bit whether or not it was set, so removing a culture that was never accepted is
// harmless and brings no report.
void country_history_remove_culture(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const culture = culture_or_report(ctx, name, err, line); culture)
		container(ctx).nation.accepted_cultures.set(ctx.nation, culture, false);
}

void country_history_religion(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	auto const* found = ctx.outer_context.map_of_religion_names.find(name);
	if(!found) {
		err.error(invalid_religion, name, line);
		return;
	}
	auto& c = container(ctx);
	if(!ctx.in_dated_block)
		c.national_identity.religion[ctx.holder] = *found;
	c.nation.religion[ctx.nation] = *found;
}

// Only the nation is written, in and out of dated blocks; an unknown name keeps the government it
// had.
void country_history_government(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const* found = ctx.outer_context.map_of_governments.find(name); found)
		container(ctx).nation.government_type[ctx.nation] = *found;
	else
		err.error(invalid_government, name, line);
}

void country_history_nationalvalue(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const* found = ctx.outer_context.map_of_modifiers.find(name); found)
		container(ctx).nation.national_value[ctx.nation] = *found;
	else
		err.error(invalid_modifier, name, line);
}

// Schools are looked up in the same table of modifiers as national values; only the field written
// differs.
void country_history_schools(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	if(auto const* found = ctx.outer_context.map_of_modifiers.find(name); found)
		container(ctx).nation.tech_school[ctx.nation] = *found;
	else
		err.error(invalid_modifier, name, line);
}

namespace {

// Choosing a party also copies its stance on each party issue into the nation's issues. A
// ruling_party line therefore overwrites such issues set earlier in the file, while an issue line
// after it overrides the party's stance.
void set_ruling_party(country_history_context& ctx, dcon::political_party_id party) {
	auto& state = ctx.outer_context.state;
	auto& c = state.container;
	c.nation.ruling_party[ctx.nation] = party;
	for(auto const issue : state.culture_definitions.party_issues)
		c.nation.issues.get(ctx.nation, issue) = c.political_party.party_issues.get(party, issue);
}

} // namespace

void country_history_ruling_party(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	auto& state = ctx.outer_context.state;
	auto& c = state.container;
	// Party names are keys in UTF-8; the file's text is Windows-1252.
	auto const key = find_text_key(state, name);
	// Without a key for the text no party can bear the name, so both searches are skipped and only
	// the error is given.
	if(!key) {
		err.error(party_error, name, line);
		return;
	}
	// A tag's parties lie in one run of consecutive ids: with a first index of 12 and a count of
	// 3, the parties 12, 13 and 14 are tried. A tag without a first party skips straight to the
	// wider search.
	auto const first = c.national_identity.political_party_first[ctx.holder];
	auto const count = c.national_identity.political_party_count[ctx.holder];
	if(first) {
		for(int32_t i = 0; i < int32_t(count); ++i) {
			auto const party = dcon::political_party_id::from_index(first.index() + i);
			if(c.political_party.name[party] == key) {
				set_ruling_party(ctx, party);
				return;
			}
		}
	}
	// The tag has no such party, so all parties are searched and the first with that name is
	// taken. A party found under another tag leaves one warning and still rules; a name found
	// nowhere leaves this warning and then the error.
	err.warning(party_warning, name, line);
	for(auto const party : c.political_party_range()) {
		if(c.political_party.name[party] == key) {
			set_ruling_party(ctx, party);
			return;
		}
	}
	err.error(party_error, name, line);
}

void country_history_decision(country_history_context& ctx, std::string_view name, error_handler& err, int32_t line) {
	auto& state = ctx.outer_context.state;
	auto& c = state.container;
	// Decisions are matched by the key of their title text, so "build_fleet" is looked for as
	// "build_fleet_title".
	auto const key = find_text_key(state, std::string(name) + "_title");
	if(key) {
		for(auto const d : c.decision_range()) {
			if(c.decision.name[d] == key) {
				// The decision is only queued with its nation here; nothing of it is carried out
				// while the file is read. A decision listed twice is queued twice.
				ctx.pending_decisions.push_back(pending_decision{ctx.nation, d});
				return;
			}
		}
	}
	err.error(decision_error, name, line);
}

// Takes the keys that the block table does not name. The dictionaries are tried in the order
// technologies, inventions, issues, reforms, and the first that knows the key decides how the
// value is read: as a yes or no for the first two, as the name of an option for the others.
void country_history_generic_key(country_history_context& ctx, std::string_view key, association_type, std::string_view value,
	error_handler& err, int32_t line) {
	auto& o = ctx.outer_context;
	auto& c = container(ctx);
	// The key is looked for in up to four dictionaries of names: it is hashed once.
	auto const hash = ordered_map<std::string, int>::hash_of(key);
	if(auto const* tech = o.map_of_technologies.find(key, hash); tech) {
		c.nation.active_technologies.set(ctx.nation, tech->id, parse_bool(value, line, err));
	} else if(auto const* invention = o.map_of_inventions.find(key, hash); invention) {
		c.nation.active_inventions.set(ctx.nation, invention->id, parse_bool(value, line, err));
	} else if(auto const* issue = o.map_of_issue_names.find(key, hash); issue) {
		// The value is a different string from the key, so the hash worked out above cannot be
		// used for it.
		if(auto const* option = o.map_of_ioptions.find(value); option)
			c.nation.issues.get(ctx.nation, *issue) = option->id;
		else
			err.error(invalid_issue_option, value, line);
	} else if(auto const* reform = o.map_of_reform_names.find(key, hash); reform) {
		if(auto const* option = o.map_of_roptions.find(value); option)
			c.nation.reforms.get(ctx.nation, *reform) = option->id;
		else
			err.error(invalid_reform_option, value, line);
	} else {
		err.error(invalid_key, key, line);
	}
}

// ---- sub-blocks ----

void govt_flag_government(govt_flag& r, std::string_view name, error_handler& err, int32_t line, country_history_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_governments.find(name); found)
		r.government_type = *found;
	else
		err.error(invalid_government, name, line);
}

// The flag is given as the name of a government, whose flag type is taken over. With government =
// A and flag = B, the tag under government A shows the flag type that belongs to B.
void govt_flag_flag(govt_flag& r, std::string_view name, error_handler& err, int32_t line, country_history_context& ctx) {
	if(auto const* found = ctx.outer_context.map_of_governments.find(name); found)
		r.flag_type = container(ctx).government_type.flag[*found];
	else
		err.error(invalid_government, name, line);
}

// The keys are ideology names, and each value is stored as written, with no scaling to a common
// total. A tag without a nation is passed over without a report.
void upper_house_ideology(country_history_context& ctx, std::string_view key, association_type, float v, error_handler& err,
	int32_t line) {
	if(!ctx.nation)
		return;
	if(auto const* found = ctx.outer_context.map_of_ideologies.find(key); found)
		container(ctx).nation.upper_house.get(ctx.nation, found->id) = v;
	else
		err.error(invalid_ideology, key, line);
}

void foreign_investment_tag(country_history_context& ctx, std::string_view key, association_type, float v, error_handler& err,
	int32_t line) {
	if(!ctx.nation)
		return;
	auto const identity = identity_of_tag(ctx.outer_context, key);
	if(!identity) {
		err.error(invalid_tag, key, line);
		return;
	}
	auto& c = container(ctx);
	// The investment is tied to the nation that holds the tag at this moment, so the result
	// depends on which nations exist when the file is read.
	auto const target = c.national_identity_get_holder(identity);
	if(!target) {
		// A relation with nation 0 would corrupt the pair table.
		err.error(investment_without_nation, key, line);
		return;
	}
	// An older relation of the same pair is dropped first, so the last line for a tag counts: 100
	// followed by 50 leaves 50, not 150. The pair is ordered, with the nation invested in first
	// and the investor second.
	if(auto const existing = c.find_unilateral_relationship(target, ctx.nation); existing)
		c.delete_unilateral_relationship(existing);
	auto const r = c.create_unilateral_relationship(target, ctx.nation);
	// Creation gives a null id when the table has no room; the value must not be written through
	// it.
	if(!r) {
		report_table_full(err, "unilateral relation", line);
		return;
	}
	c.unilateral_relationship.foreign_investment[r] = v;
}

namespace {

// Each key fills its own field of the result, so the two may come in either order. Nothing reaches
// the tag until the whole block has been read and apply_govt_flag gets the result.
constexpr auto govt_flag_block = make_block<govt_flag, country_history_context>(value<&govt_flag_flag>("flag"),
	value<&govt_flag_government>("government"));
// These two blocks have no fixed keys: every key goes to the handler as an ideology or a tag. They
// return no result because the handlers write to the world directly.
constexpr auto upper_house_block = make_block<no_result, country_history_context>(any_value<&upper_house_ideology>());
constexpr auto foreign_investment_block = make_block<no_result, country_history_context>(any_value<&foreign_investment_tag>());

} // namespace

govt_flag parse_govt_flag(token_generator& gen, error_handler& err, country_history_context& ctx) {
	return parse_block(govt_flag_block, gen, err, ctx);
}
void parse_upper_house(token_generator& gen, error_handler& err, country_history_context& ctx) {
	parse_block(upper_house_block, gen, err, ctx);
}
void parse_foreign_investment(token_generator& gen, error_handler& err, country_history_context& ctx) {
	parse_block(foreign_investment_block, gen, err, ctx);
}

namespace {

// The entry belongs to the tag and not to the nation. The flag type is stored one higher, so type
// 0 becomes 1 and can be told from an entry of 0.
void apply_govt_flag(country_history_context& ctx, govt_flag&& r) {
	// A block without a government names no entry to write.
	if(r.government_type)
		container(ctx).national_identity.government_flag_type.get(ctx.holder, r.government_type) = uint8_t(r.flag_type + 1);
}

void set_prestige(country_history_context& ctx, float v) {
	container(ctx).nation.prestige[ctx.nation] = v;
}
void set_plurality(country_history_context& ctx, float v) {
	container(ctx).nation.plurality[ctx.nation] = v;
}
void set_civilized(country_history_context& ctx, bool v) {
	container(ctx).nation.is_civilized.set(ctx.nation, v);
}
// Only the low 16 bits are kept, read as a signed number: 300 stays 300, but 40000 is stored as
// -25536.
void set_colonial_points(country_history_context& ctx, int32_t v) {
	container(ctx).nation.permanent_colonial_points[ctx.nation] = int16_t(uint16_t(v));
}
// The file says whether the tag can be released, while the field holds the opposite, hence the
// negation: "no" sets the bit. It is a property of the tag, not of the nation.
void set_releasable(country_history_context& ctx, bool v) {
	container(ctx).national_identity.is_not_releasable.set(ctx.holder, !v);
}
// Overwrites every pop of the nation, so a line for a narrower group, such as
// non_state_culture_literacy, has to come after this one to last.
void set_literacy(country_history_context& ctx, float v) {
	for_each_nation_pop(ctx, [&](dcon::pop_id p, dcon::province_id) { container(ctx).pop.literacy[p] = v; });
}
void set_consciousness(country_history_context& ctx, float v) {
	for_each_nation_pop(ctx, [&](dcon::pop_id p, dcon::province_id) { container(ctx).pop.consciousness[p] = v; });
}
// Reaches only pops in provinces marked colonial; the others keep the value they had.
void set_nonstate_consciousness(country_history_context& ctx, float v) {
	auto& c = container(ctx);
	for_each_nation_pop(ctx, [&](dcon::pop_id p, dcon::province_id province) {
		if(c.province.is_colonial.get(province))
			c.pop.consciousness[p] = v;
	});
}
void set_non_state_culture_literacy(country_history_context& ctx, float v) {
	auto& c = container(ctx);
	// Primary and accepted cultures are taken as they stand at this line, so culture lines further
	// down do not change which pops are reached.
	auto const primary = c.nation.primary_culture[ctx.nation];
	for_each_nation_pop(ctx, [&](dcon::pop_id p, dcon::province_id) {
		auto const culture = c.pop.culture[p];
		// With primary culture A and accepted culture B, pops of A and B are left alone and those
		// of C get the value. The test for a null culture comes first so that the accepted bits
		// are never asked about a null id; such a pop counts as foreign unless the primary culture
		// is null too.
		if(culture != primary && !(culture && c.nation.accepted_cultures.get(ctx.nation, culture)))
			c.pop.literacy[p] = v;
	});
}
// A name missing from the map, or one mapped to 0, is passed over without a report; no new flag is
// made here.
void set_country_flag(country_history_context& ctx, std::string_view name) {
	if(auto const* found = ctx.outer_context.map_of_national_flags.find(name); found && *found != 0)
		container(ctx).nation.flag_variables.set(ctx.nation, dcon::national_flag_key(uint32_t(*found)), true);
}
void set_global_flag(country_history_context& ctx, std::string_view name) {
	auto const* found = ctx.outer_context.map_of_global_flags.find(name);
	if(!found || *found == 0)
		return;
	auto& flags = ctx.outer_context.state.national_definitions.global_flag_variables;
	// Flag numbers start at 1 and the vector at 0, so number n needs a size of at least n. Number
	// 10 with a vector of 4 grows it to 10, the new entries false, and then sets entry 9.
	if(flags.size() < *found)
		flags.resize(*found, false);
	flags[*found - 1u] = true;
}

// Declared ahead because the table below names this handler, while the handler itself parses with
// the table.
void country_history_dated_block(country_history_context& ctx, std::string_view key, token_generator& gen, error_handler& err,
	int32_t line);

// Keys without an entry of their own go to country_history_generic_key if they have a value, and
// to the dated-block handler if they open a group. The two ignored keys need their entries, since
// otherwise the generic handler would report them as invalid.
constexpr auto country_history_block = make_block<no_result, country_history_context>(value<&country_history_capital>("capital"),
	value<&country_history_primary_culture>("primary_culture"), value<&country_history_culture>("culture"),
	value<&country_history_remove_culture>("remove_culture"), value<&country_history_religion>("religion"),
	value<&country_history_government>("government"), value<&country_history_nationalvalue>("nationalvalue"),
	value<&country_history_schools>("schools"), value<&country_history_ruling_party>("ruling_party"),
	value<&country_history_decision>("decision"), value<&set_prestige>("prestige"), value<&set_plurality>("plurality"),
	value<&set_civilized>("civilized"), value<&set_colonial_points>("colonial_points"), value<&set_literacy>("literacy"),
	value<&set_consciousness>("consciousness"), value<&set_nonstate_consciousness>("nonstate_consciousness"),
	value<&set_non_state_culture_literacy>("non_state_culture_literacy"), value<&set_country_flag>("set_country_flag"),
	value<&set_global_flag>("set_global_flag"), value<&set_releasable>("is_releasable_vassal"), ignore_value("oob"),
	ignore_value("last_election"), any_value<&country_history_generic_key>(),
	group<&parse_govt_flag, &apply_govt_flag>("govt_flag"), group<&parse_upper_house>("upper_house"),
	group<&parse_foreign_investment>("foreign_investment"), any_group<&country_history_dated_block>());

void country_history_dated_block(country_history_context& ctx, std::string_view key, token_generator& gen, error_handler& err,
	int32_t line) {
	auto const& state = ctx.outer_context.state;
	// A block whose date does not apply must still be consumed up to its end, or its contents
	// would be read as lines of the enclosing block.
	if(!history_date_applies(state, history_block_date(state, key, line, err))) {
		gen.discard_group();
		return;
	}
	// Set before parsing so that capital, primary_culture and religion inside the block change the
	// nation but leave the tag's own values as they were.
	ctx.in_dated_block = true;
	parse_block(country_history_block, gen, err, ctx);
	// Leaving a nested block ends the dated state for the rest of the outer block too.
	ctx.in_dated_block = false;
}

} // namespace

// The context must already name the tag and the nation, because the handlers write through both
// without setting either.
void parse_country_history_file(token_generator& gen, error_handler& err, country_history_context& context) {
	parse_file(country_history_block, gen, err, context);
}

// Takes the tag from the first three characters of the bare file name, so "history/ABC - Name.txt"
// gives "ABC". A null result means that the file has no known tag.
dcon::national_identity_id country_history_file_identity(scenario_building_context const& context, std::string_view file_name,
	error_handler& err) {
	static constexpr auto invalid = make_report("invalid tag ", report::name, " encountered while scanning country history files\n");
	if(auto const slash = file_name.find_last_of("/\\"); slash != std::string_view::npos)
		file_name.remove_prefix(slash + 1);
	// Too short to be a three-letter tag with an extension, as "a.txt" is; it is skipped without a
	// warning, unlike an unknown tag.
	if(file_name.size() < 6)
		return dcon::national_identity_id{};
	auto const identity = identity_of_tag(context, file_name.substr(0, 3));
	if(!identity)
		err.warning(invalid, file_name.substr(0, 3), 0);
	return identity;
}

// A nation that already holds the tag is returned untouched; only one made here gets the starting
// diplomatic point. The result can be null when no nation could be made, so callers have to test
// it.
dcon::nation_id country_history_nation(sys::state& state, dcon::national_identity_id identity) {
	auto& c = state.container;
	if(auto const holder = c.national_identity_get_holder(identity); holder)
		return holder;
	auto const n = get_or_create_nation(state, identity);
	if(n)
		c.nation.diplomatic_points[n] = 1.0f;
	return n;
}

} // namespace parsers
