// Entries of a country file's party blocks that name definitions: the ideology and the party's
// position on each party issue.
#include <algorithm>

#include "core/state.hpp"
#include "platform/assertion.hpp"
#include "scenario/politics/politics.hpp"

namespace parsers {

// The context must already name a created party row. An unknown ideology is reported and leaves
// that row's ideology unchanged.
void read_party_ideology(party_context& context, std::string_view value, error_handler& err, int32_t line) {
	static constexpr auto invalid = make_report(report::name, " is not a valid ideology (", report::file, " line ", report::line, ")\n");
	auto const* found = context.outer_context.map_of_ideologies.find(value);
	if(!found) {
		err.error(invalid, value, line);
		return;
	}
	context.outer_context.state.container.political_party.ideology[context.id] = found->id;
}

// Three checks run in turn, for a known issue, a party issue and a known option. The first that
// fails is reported and ends the call, so nothing is written unless all pass.
void read_party_issue(party_context& context, std::string_view issue, association_type, std::string_view option,
	error_handler& err, int32_t line) {
	static constexpr auto invalid_issue = make_report(report::name, " is not a valid issue name (", report::file, " line ",
		report::line, ")\n");
	static constexpr auto not_party_issue = make_report(report::name, " is not a proper party issue (", report::file, " line ",
		report::line, ")\n");
	static constexpr auto invalid_option = make_report(report::name, " is not a valid option name (", report::file, " line ",
		report::line, ")\n");
	auto& ctx = context.outer_context;
	auto const* issue_id = ctx.map_of_issue_names.find(issue);
	if(!issue_id) {
		err.error(invalid_issue, issue, line);
		return;
	}
	auto const& party_issues = ctx.state.culture_definitions.party_issues;
	// Being a known issue name isn't enough: the issue must also be listed among the party issues,
	// so that list has to be filled before parties are read.
	if(std::find(party_issues.begin(), party_issues.end(), *issue_id) == party_issues.end()) {
		err.error(not_party_issue, issue, line);
		return;
	}
	auto const* option_entry = ctx.map_of_ioptions.find(option);
	if(!option_entry) {
		err.error(invalid_option, option, line);
		return;
	}
	// The builder sizes the positions over every party issue before the country files are read.
	auto& positions = ctx.state.container.political_party.party_issues;
	// The array is not grown here. A missing size would come from a wrong order of loading and not
	// from the text being read, so it is asserted and not reported.
	ENGINE_ASSERT(uint32_t(issue_id->value) <= positions.key_count(), "party positions are sized before parties are read");
	// One cell for each pair of party and issue; an issue given twice keeps the later option.
	positions.get(context.id, *issue_id) = option_entry->id;
}

} // namespace parsers
