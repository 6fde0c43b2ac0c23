// Block keys of political and population effects: the main slot picks the code, the block's
// fields are written as they were read (an unresolved name stays id 0).
#include <cmath>
#include <limits>

#include "parsing/context/building_context.hpp"
#include "script/effect/codes.hpp"
#include "script/effect/compiler.hpp"
#include "script/effect/handlers_nations.hpp"
#include "script/effect/keyword_table.hpp"
#include "script/trigger/compiler.hpp"

namespace parsers {

namespace {

using effect::keywords::by_kind;
using trigger::slot_contents;

// The code for the main slot, or the wrong-scope line and -1.
int16_t code_for(by_kind const& codes, std::string_view literal, error_handler& err, int32_t line,
	effect_building_context const& context) {
	// Callers must test the sign before casting to uint16_t, since -1 would turn into the word
	// 65535. The report is already made here, so on a negative result they just return without
	// writing.
	auto const c = codes.of(context.main_slot);
	if(c < 0)
		report_effect_scope(err, literal, context.main_slot, line);
	return c;
}

// The three code sets of a scaled block: by ideology, by issue option, by unemployment.
struct scaled_codes {
	// Each member maps the main slot to a code; scaled() picks one of the three by the fields that
	// the block has set.
	by_kind ideology;
	by_kind issue;
	by_kind unemployment;
};
// Designated initializers have to follow the order in which by_kind declares its members, so
// province, state, pop, nation cannot be shuffled here.
constexpr scaled_codes scaled_consciousness_codes{
	.ideology = {.province = effect::scaled_consciousness_ideology_province, .state = effect::scaled_consciousness_ideology_state,
		.pop = effect::scaled_consciousness_ideology_pop, .nation = effect::scaled_consciousness_ideology_nation},
	.issue = {.province = effect::scaled_consciousness_issue_province, .state = effect::scaled_consciousness_issue_state,
		.pop = effect::scaled_consciousness_issue_pop, .nation = effect::scaled_consciousness_issue_nation},
	.unemployment = {.province = effect::scaled_consciousness_unemployment_province,
		.state = effect::scaled_consciousness_unemployment_state, .pop = effect::scaled_consciousness_unemployment_pop,
		.nation = effect::scaled_consciousness_unemployment_nation}};
// The same shape as the consciousness table. scaled() is told which of the two to use by its
// caller, so both keys share one set of rules.
constexpr scaled_codes scaled_militancy_codes{
	.ideology = {.province = effect::scaled_militancy_ideology_province, .state = effect::scaled_militancy_ideology_state,
		.pop = effect::scaled_militancy_ideology_pop, .nation = effect::scaled_militancy_ideology_nation},
	.issue = {.province = effect::scaled_militancy_issue_province, .state = effect::scaled_militancy_issue_state,
		.pop = effect::scaled_militancy_issue_pop, .nation = effect::scaled_militancy_issue_nation},
	.unemployment = {.province = effect::scaled_militancy_unemployment_province,
		.state = effect::scaled_militancy_unemployment_state, .pop = effect::scaled_militancy_unemployment_pop,
		.nation = effect::scaled_militancy_unemployment_nation}};

// An ideology wins over an issue; with neither, unemployment times factor, folded here.
void scaled(scaled_codes const& codes, std::string_view literal, scaled_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto& w = context.compiled_effect;
	// The choice of form is made before the scope is looked at. If the scope has no code for that
	// form, the block is reported and the other forms are not tried.
	if(b.ideology) {
		if(auto const c = code_for(codes.ideology, literal, err, line, context); c >= 0) {
			// Ideology and issue nodes have the same layout: code, id, then the factor as a float.
			w.push_back(uint16_t(c));
			w.push_back(b.ideology.value);
			add_float_to_payload(w, b.factor);
		}
	} else if(b.issue) {
		if(auto const c = code_for(codes.issue, literal, err, line, context); c >= 0) {
			w.push_back(uint16_t(c));
			w.push_back(b.issue.value);
			add_float_to_payload(w, b.factor);
		}
	} else if(auto const c = code_for(codes.unemployment, literal, err, line, context); c >= 0) {
		// This form has no id word, only the code and one float. With unemployment 0.5 and factor
		// 4 the payload is 2.0, and the two inputs cannot be told apart afterwards.
		w.push_back(uint16_t(c));
		add_float_to_payload(w, b.unemployment * b.factor);
	}
}

// Toward zero; a value outside 32 bits stops at the nearer end and NaN is 0, where a plain
// conversion would be undefined.
int32_t truncated(float v) noexcept {
	// Tested first because every ordered comparison with NaN is false, so NaN would pass both
	// range checks and reach the cast.
	if(std::isnan(v))
		return 0;
	// The bound is 2 to the power 31, which a float holds exactly; 2147483647 would be rounded up
	// to it. Hence >= and not >, as the bound itself no longer fits.
	if(v >= 2147483648.0f)
		return std::numeric_limits<int32_t>::max();
	// Strictly less, because -2147483648 is both an exact float and a valid int32_t and may go on
	// to the cast.
	if(v < -2147483648.0f)
		return std::numeric_limits<int32_t>::min();
	// Drops the fraction: 2.7 gives 2 and -2.7 gives -2.
	return int32_t(v);
}

} // namespace

void compile_effect_move_issue_percentage(effect_body&, move_issue_percentage_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// The table is a temporary that lives until the end of this statement, long enough for
	// code_for, which returns the code by value.
	auto const c = code_for({.province = effect::move_issue_percentage_province, .state = effect::move_issue_percentage_state,
		.pop = effect::move_issue_percentage_pop, .nation = effect::move_issue_percentage_nation},
		EFFECT_SCOPE_TEXT("move_issue_percentage"), err, line, context);
	if(c < 0)
		return;
	auto& w = context.compiled_effect;
	w.push_back(uint16_t(c));
	// The order of the operands is part of the node's layout: the issue moved from, the issue
	// moved to, then the amount.
	w.push_back(b.from.value);
	w.push_back(b.to.value);
	add_float_to_payload(w, b.value);
}

void compile_effect_scaled_consciousness(effect_body&, scaled_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	scaled(scaled_consciousness_codes, EFFECT_SCOPE_TEXT("scaled_consciousness"), b, err, line, context);
}
void compile_effect_scaled_militancy(effect_body&, scaled_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	scaled(scaled_militancy_codes, EFFECT_SCOPE_TEXT("scaled_militancy"), b, err, line, context);
}

void compile_effect_dominant_issue(effect_body&, dominant_issue_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Only a pop and a nation have a code here; a province or a state scope ends in the scope
	// report.
	auto const c = code_for({.pop = effect::dominant_issue_pop, .nation = effect::dominant_issue_nation},
		EFFECT_SCOPE_TEXT("dominant_issue"), err, line, context);
	if(c < 0)
		return;
	auto& w = context.compiled_effect;
	w.push_back(uint16_t(c));
	w.push_back(b.value.value);
	add_float_to_payload(w, b.factor);
}

// With a province of its own the node stands in any scope; without, only in a province. The
// loyalty is stored as a whole number.
void compile_effect_party_loyalty(effect_body&, party_loyalty_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	auto& w = context.compiled_effect;
	// The cast keeps the low 16 bits, so a negative loyalty is stored in two's complement: -2.5 is
	// cut to -2 and written as 65534.
	uint16_t const loyalty = uint16_t(truncated(b.loyalty_value));
	// This form puts the province in the node, which gives four words: code, province, ideology,
	// loyalty. The other form has three, and its own code tells a reader that there is no province
	// word.
	if(b.province_id) {
		w.push_back(effect::party_loyalty_province_id);
		w.push_back(b.province_id.value);
	} else if(code_for({.province = effect::party_loyalty}, EFFECT_SCOPE_TEXT("party_loyalty"), err, line, context) >= 0) {
		// code_for served only as the scope check; with a single possible code the constant is
		// pushed directly.
		w.push_back(effect::party_loyalty);
	} else {
		return;
	}
	// Both forms end with these two words. The failing branch has returned before any push, so no
	// partial node is left behind.
	w.push_back(b.ideology.value);
	w.push_back(loyalty);
}

void compile_effect_upper_house(effect_body&, upper_house_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Used for its scope check and report only; the code it returns is the constant pushed below.
	if(code_for({.nation = effect::upper_house}, EFFECT_SCOPE_TEXT("upper_house"), err, line, context) < 0)
		return;
	auto& w = context.compiled_effect;
	w.push_back(effect::upper_house);
	w.push_back(b.ideology.value);
	add_float_to_payload(w, b.value);
}

void compile_effect_ideology(effect_body&, ideology_effect const& b, error_handler& err, int32_t line,
	effect_building_context& context) {
	// Checked before the first push, so a scope other than a pop leaves the compiled effect as it
	// was.
	if(code_for({.pop = effect::ideology}, EFFECT_SCOPE_TEXT("ideology"), err, line, context) < 0)
		return;
	auto& w = context.compiled_effect;
	w.push_back(effect::ideology);
	// Pushed as read, so a name that was not resolved still takes up its word and the float after
	// it stays in place.
	w.push_back(b.value.value);
	add_float_to_payload(w, b.factor);
}

} // namespace parsers
